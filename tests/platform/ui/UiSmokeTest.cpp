// Opens a real window of the layer on a private Xvfb server: the window exists with its
// caption, a screenshot is saved, clicks, keys and a drop fed through FLTK reach the form's
// handlers, and an LED label draws a new caption.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "BrowseBinder.h"
#include "Buttons.h"
#include "CapturedDialogs.h"
#include "DesktopSession.h"
#include "FileUtils.h"
#include "FltkBackend.h"
#include "Process.h"
#include "SampleForm.h"

extern char** environ;

namespace {

using desktop::NoFltkServer;
using desktop::Pump;

void Click(Fl_Window* window, int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = window->x() + x;
    Fl::e_y_root = window->y() + y;
    Fl::e_keysym = FL_Button + 1;
    Fl::e_state = FL_BUTTON1;
    Fl::e_clicks = 0;
    Fl::handle(FL_PUSH, window);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, window);
    Pump();
}

void Key(Fl_Window* window, int key, int state) {
    Fl::e_keysym = key;
    Fl::e_state = state;
    static char none[1] = {0};
    Fl::e_text = none;
    Fl::e_length = 0;
    Fl::handle(FL_KEYBOARD, window);
    Fl::e_state = 0;
    Pump();
}

}  // namespace

namespace {

// Presses a button of the topmost window by its label, once the dialog is up.
struct PressLater {
    std::string label;
    static void Fire(void* data) {
        auto* self = static_cast<PressLater*>(data);
        Fl_Window* top = Fl::first_window();
        if (!top) return;
        for (int i = 0; i < top->children(); ++i) {
            Fl_Widget* w = top->child(i);
            if (w->label() && self->label == w->label()) {
                w->do_callback();
                return;
            }
        }
    }
};

// Each test starts on a fresh application over the desktop backend, with message boxes
// answered and kept.
class UiSmoke : public testing::Test {
  protected:
    std::optional<CapturedDialogs> dialogs;  // after the backend has set its own hooks

    void SetUp() override {
        if (const std::string why = NoFltkServer(); !why.empty()) GTEST_SKIP() << why;
        Application->ResetForTests();
        UseFltkBackend();
        dialogs.emplace();
    }
};

}  // namespace

TEST_F(UiSmoke, RealWindowShowsAndTakesInput) {
    TfrmSample* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    Pump();

    Fl_Double_Window* window = FltkWindow(*form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->shown());
    EXPECT_EQ(window->w(), 520);
    EXPECT_EQ(window->h(), 420 + TForm::MenuHeight);

    // The window exists on the display under its caption (xwininfo fails otherwise).
    ProcessResult info = RunProcess({"xwininfo", "-name", "Window Layer Sample"});
    EXPECT_TRUE(info.Succeeded()) << info.error << " exit " << info.exitCode;
    ProcessResult missing = RunProcess({"xwininfo", "-name", "No Such Window Here"});
    EXPECT_FALSE(missing.Succeeded());

    // A click on the check box goes through FLTK into the model and back to the screen.
    Click(window, 332 + 6, 36 + TForm::MenuHeight + 8);
    EXPECT_TRUE(form->chkLit.Checked());
    EXPECT_TRUE(form->ledState.Lit());
    ASSERT_EQ(form->lstLog.Items().Count(), 1);
    EXPECT_EQ(form->lstLog.Items()[0], "LED on");

    // The toggle speed button stays down after a click.
    Click(window, 332 + 20, 64 + TForm::MenuHeight + 10);
    EXPECT_TRUE(form->btnToggle.Down());

    // Ctrl+Alt+L reaches OnKeyDown (key preview); Ctrl+Alt+C is the Clear menu shortcut.
    Key(window, 'l', FL_CTRL | FL_ALT);
    EXPECT_FALSE(form->chkLit.Checked());
    EXPECT_GT(form->lstLog.Items().Count(), 0);
    Key(window, 'c', FL_CTRL | FL_ALT | FL_SHIFT);  // with Shift no shortcut matches
    EXPECT_GT(form->lstLog.Items().Count(), 0);
    Key(window, 'c', FL_CTRL | FL_ALT);
    EXPECT_EQ(form->lstLog.Items().Count(), 0);

    // A desktop drop: the URI list arrives as the paste that ends the drag.
    std::string uris = "file:///tmp/a%20mission.miz\r\nfile:///tmp/b.miz\r\n";
    Fl::e_text = uris.data();
    Fl::e_length = static_cast<int>(uris.size());
    window->child(window->children() - 1)->handle(FL_PASTE);
    Pump();
    ASSERT_EQ(form->lstLog.Items().Count(), 2);
    EXPECT_EQ(form->lstLog.Items()[0], "Dropped: /tmp/a mission.miz");
    EXPECT_EQ(form->barStatus.SimpleText, "2 file(s) dropped");

    // Lines replaced behind the list's back lose their selection on the screen's next pass.
    form->lstLog.UserSelect(0);
    SyncAllForms();
    form->lstLog.Items().Clear();
    form->lstLog.Items().Add("another line");
    SyncAllForms();
    EXPECT_EQ(form->lstLog.SelCount(), 0);

    // An exception from a handler ends at the error box; the program goes on.
    form->btnAbout.OnClick = [](TObject*) { throw Exception("handler failed"); };
    Click(window, 420 + 20, 64 + TForm::MenuHeight + 10);
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(), "handler failed");

    // A resize of the window moves and stretches anchored controls.
    window->size(620, 500);
    Pump();
    EXPECT_EQ(form->ClientWidth(), 620);
    EXPECT_EQ(form->lstLog.Width(), 400);
    EXPECT_EQ(form->chkLit.Left(), 432);

    // A modal form blocks the others until its button ends it.
    TForm dialog;
    dialog.Caption = "Modal";
    dialog.SetClientWidth(200);
    dialog.SetClientHeight(100);
    TButton ok(&dialog);
    ok.Caption = "OK";
    ok.SetBounds(60, 40, 80, 25);
    ok.ModalResult = mrOk;
    Fl_Window* modal = nullptr;
    PressLater press{"OK"};
    Fl::add_timeout(
        0.3, [](void* data) { *static_cast<Fl_Window**>(data) = Fl::modal(); }, &modal);
    Fl::add_timeout(0.4, PressLater::Fire, &press);
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_NE(modal, nullptr);
    EXPECT_EQ(modal, FltkWindow(dialog));
    EXPECT_FALSE(dialog.Visible());

    ForceDirectories(ARTEFACT_DIR);
    // Taken into a file of its own, which copies of this program run at once do not share.
    const std::string shot = std::string(ARTEFACT_DIR) + "/ui-smoke.xwd";
    const std::string taken = desktop::NewFileBeside(shot);
    ASSERT_NE(taken, "");
    ProcessResult xwd =
        RunProcess({"xwd", "-silent", "-name", "Window Layer Sample", "-out", taken});
    EXPECT_TRUE(xwd.Succeeded()) << xwd.error;
    struct stat st {};
    EXPECT_EQ(stat(taken.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 520 * 420);
    RenameFile(taken, shot);

    form->Close();
    EXPECT_TRUE(Application->Terminated());
    Application->DestroyForms();
    Pump();
}

// An LED label shown on a panel draws a new caption on the screen's next pass.
TEST_F(UiSmoke, LedLabelDrawsItsNewCaption) {
    TfrmSample* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    Pump();
    Fl_Double_Window* window = FltkWindow(*form);
    Fl_Widget* led = FltkWidget(form->ledState);
    ASSERT_NE(led, nullptr);
    auto caption = [&] {  // the caption's part of the label, right of the LED
        return desktop::Grab(window, led->x() + 15, led->y(), led->w() - 15, led->h());
    };
    ForceDirectories(ARTEFACT_DIR);
    desktop::SavePicture(window, std::string(ARTEFACT_DIR) + "/led-caption-before.ppm");
    std::vector<std::uint32_t> before = caption();
    ASSERT_GT(desktop::DarkPixels(before), 0);  // "State" is drawn

    form->ledState.SetCaption("Recording the mission");
    SyncAllForms();
    Pump();
    std::vector<std::uint32_t> after = caption();
    desktop::SavePicture(window, std::string(ARTEFACT_DIR) + "/led-caption-after.ppm");
    EXPECT_NE(after, before);
    EXPECT_GT(desktop::DarkPixels(after), desktop::DarkPixels(before));  // the longer text

    form->Close();
    Application->DestroyForms();
    Pump();
}

// A second instance finds the first one's window through the X11 window list.
TEST_F(UiSmoke, SecondInstanceFindsTheFirstWindow) {
    std::string program = std::string(BIN_DIR) + "/sample_form";
    char* argv[] = {program.data(), nullptr};
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, program.c_str(), nullptr, nullptr, argv, environ), 0);
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        shown = RunProcess({"xwininfo", "-name", "Window Layer Sample"}).Succeeded();
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(shown) << "the first instance shows no window";

    TfrmSample* second = nullptr;
    Application->CreateForm(second);
    EXPECT_TRUE(second->sglOnlyOne.AlreadyRunning());
    EXPECT_NE(second->sglOnlyOne.OtherWindow(), 0u);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "Application 'Window Layer Sample' is already running.\nSorry: Only one is allowed!");
    EXPECT_FALSE(Application->ShowMainForm);
    EXPECT_TRUE(Application->Terminated());
    Application->Run();  // ends at once, showing nothing
    EXPECT_EQ(FltkWindow(*second), nullptr);

    kill(first, SIGTERM);
    waitpid(first, nullptr, 0);
    Application->ResetForTests();
}

// The folder-browse component on the desktop's folder dialog.
TEST_F(UiSmoke, FolderDialog) {
    TempDir folder((std::filesystem::temp_directory_path() / "ui-folder-").string());
    const std::string root = folder.path;
    ASSERT_TRUE(ForceDirectories(root + "/chosen"));

    TBrowseForBinder browse;
    browse.Title = "Pick a folder";
    browse.StatusText = "status";
    browse.EditBox = true;
    browse.Path = root + "/chosen";
    std::vector<std::pair<std::string, bool>> changes;
    browse.OnSelChanged = [&](TObject*, const std::string& path, bool& enableOk) {
        changes.emplace_back(path, enableOk);
    };
    browse.OnSetPosition = [](TObject*, int& left, int& top, int, int) {
        left = 30;
        top = 40;
    };

    PressLater cancel{"Cancel"};
    Fl::add_timeout(0.3, PressLater::Fire, &cancel);
    EXPECT_FALSE(browse.Execute());
    EXPECT_EQ(browse.Path, root + "/chosen");  // unchanged
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0].first, root + "/chosen");  // opens on Path
    EXPECT_TRUE(changes[0].second);

    PressLater ok{"OK"};
    Fl::add_timeout(0.3, PressLater::Fire, &ok);
    browse.Path = root + "/chosen/";
    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(browse.Path, root + "/chosen");
}
