// The folder-browse component against a scripted folder dialog.
#include <gtest/gtest.h>

#include "BrowseBinder.h"
#include "SysUtils.h"

namespace {

// A dialog that opens at (100, 50) 400 x 300, reports the selections of its script and
// then confirms or cancels.
struct ScriptedDialog {
    // Paths the dialog reports as selection changes, in this order; the last one becomes the
    // confirmed path, and an empty list confirms an empty path.
    std::vector<std::string> selections;
    bool confirm = true;
    // The request the binder handed over, kept so a test can check its title, root and flags after
    // Execute returns.
    TFolderBrowse request;
    // This and the next two vectors record each call the binder makes through the handle, in call
    // order, so a test can compare whole sequences.
    std::vector<std::string> status;
    std::vector<std::string> selected;
    std::vector<bool> okStates;
    // Left 100, top 50, right 500, bottom 350: a window of 400 x 300.
    TRect rect{100, 50, 500, 350};
    FolderDialogHandle handle;
    // The hooks as they were before construction; the destructor puts them back so the next test
    // does not run against this dialog.
    FileDialogHooks saved = FileDialogs();

    ScriptedDialog() {
        handle.setStatusText = [this](const std::string& t) { status.push_back(t); };
        handle.setSelection = [this](const std::string& p) { selected.push_back(p); };
        handle.enableOk = [this](bool e) { okStates.push_back(e); };
        handle.windowRect = [this] { return rect; };
        // Only the corner moves and the width and height are kept, so a move from 400 x 300 to
        // (10, 60) gives {10, 60, 410, 360}.
        handle.move = [this](int l, int t) { rect = {l, t, l + rect.Width(), t + rect.Height()}; };
        // The lambda captures this, so the object must outlive every Execute that reaches it.
        FileDialogs().browseFolder = [this](const TFolderBrowse& r, std::string& path) {
            request = r;
            // Runs before any selection change; the status text and the opening selection on Path
            // are recorded here, ahead of every OK state.
            r.initialized(handle);
            for (const std::string& s : selections)
                r.selChanged(handle, s);
            // A cancel returns before path is written.
            if (!confirm) return false;
            path = selections.empty() ? "" : selections.back();
            return true;
        };
    }
    ~ScriptedDialog() { FileDialogs() = saved; }
};

}  // namespace

TEST(BrowseBinder, ConfirmedFolderBecomesThePath) {
    ScriptedDialog dialog;
    // An existing folder, a missing one and an item with no path, which yield OK states true,
    // false and false.
    dialog.selections = {"/tmp", "/no/such/folder", ""};
    TBrowseForBinder browse;
    browse.Path = "/usr";
    browse.Title = "Pick";
    browse.StatusText = "status";
    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Path, "");  // an item without a path still confirms
    EXPECT_EQ(dialog.request.title, "Pick");
    // The root stays "/" although Path is "/usr"; Path only picks the opening selection.
    EXPECT_EQ(dialog.request.root, "/");
    EXPECT_TRUE(dialog.request.showStatusLine);
    EXPECT_EQ(dialog.status, (std::vector<std::string>{"status"}));
    EXPECT_EQ(dialog.selected, (std::vector<std::string>{"/usr"}));       // opens on Path
    EXPECT_EQ(dialog.okStates, (std::vector<bool>{true, false, false}));  // existing only
}

TEST(BrowseBinder, CancelKeepsThePath) {
    ScriptedDialog dialog;
    dialog.selections = {"/tmp"};
    dialog.confirm = false;
    TBrowseForBinder browse;
    browse.Path = "/usr";
    EXPECT_FALSE(browse.Execute());
    EXPECT_EQ(browse.Path, "/usr");
    // Runs against the same dialog, so only the earlier "/usr" stays in selected.
    TBrowseForBinder unset;  // no Path: no selection sent
    EXPECT_FALSE(unset.Execute());
    EXPECT_EQ(dialog.selected, (std::vector<std::string>{"/usr"}));
}

TEST(BrowseBinder, NewStyleHasNoStatusLineButGetsTheText) {
    ScriptedDialog dialog;
    TBrowseForBinder browse;
    browse.NewDialogStyle = true;
    browse.EditBox = true;
    browse.StatusText = "hello";
    browse.Execute();
    EXPECT_FALSE(dialog.request.showStatusLine);
    EXPECT_TRUE(dialog.request.newStyle);
    EXPECT_TRUE(dialog.request.editBox);
    EXPECT_EQ(dialog.status, (std::vector<std::string>{"hello"}));
}

TEST(BrowseBinder, HandlersSteerTheOkButtonAndTheStatusLine) {
    ScriptedDialog dialog;
    dialog.selections = {"/tmp", "/nowhere"};
    TBrowseForBinder browse;
    browse.StatusText = "start";
    browse.SetOnSelChanged([&](TObject* sender, const std::string& path, bool& enableOk) {
        EXPECT_EQ(sender, &browse);
        if (path == "/nowhere") enableOk = true;  // a handler may enable any item
        browse.SetStatusText("at " + path);
    });
    browse.Execute();
    // The handler runs after the default choice: "/nowhere" alone would have given false, as in
    // the first test.
    EXPECT_EQ(dialog.okStates, (std::vector<bool>{true, true}));
    EXPECT_EQ(dialog.status, (std::vector<std::string>{"start", "at /tmp", "at /nowhere"}));
    browse.SetStatusText("outside");  // outside a selection change: nothing
    EXPECT_EQ(dialog.status.size(), 3u);
    browse.StatusText = "";  // without a status text: nothing either
    dialog.selections = {"/tmp"};
    browse.Execute();
    // The handler still calls SetStatusText on this run, yet nothing arrives, because StatusText
    // is empty.
    EXPECT_EQ(dialog.status.size(), 3u);
}

TEST(BrowseBinder, PositionHandlerMovesButCannotResize) {
    struct Case {
        // dl and dt are added to left and top; dw and dh are never applied, so only the corner
        // moves.
        int dl, dt, dw, dh;
        TRect after;
    } cases[] = {
        {0, 0, 80, 40, {100, 50, 500, 350}},    // only the size changed: nothing moves
        {-90, 10, 0, 0, {10, 60, 410, 360}},    // moved, same size
        {5, 5, 100, 100, {105, 55, 505, 355}},  // moved; the size change has no effect
    };
    for (const Case& c : cases) {
        ScriptedDialog dialog;
        TBrowseForBinder browse;
        // Width and height come by value and only left and top are references, which is why the
        // size stays at 400 x 300 in every case.
        browse.SetOnSetPosition([&](TObject*, int& left, int& top, int width, int height) {
            EXPECT_EQ(width, 400);
            EXPECT_EQ(height, 300);
            left += c.dl;
            top += c.dt;
        });
        browse.Execute();
        EXPECT_EQ(dialog.rect, c.after);
    }
}

// A null browseFolder hook means no dialog can be shown. The test saves and restores the hooks
// itself because no ScriptedDialog exists here.
TEST(BrowseBinder, WithoutADesktopTheDialogIsCancelled) {
    FileDialogHooks saved = FileDialogs();
    FileDialogs().browseFolder = nullptr;
    TBrowseForBinder browse;
    browse.Path = "/usr";
    EXPECT_FALSE(browse.Execute());
    EXPECT_EQ(browse.Path, "/usr");
    FileDialogs() = saved;
}
