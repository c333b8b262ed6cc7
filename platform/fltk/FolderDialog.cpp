/*
 * Shows a modal folder chooser built from FLTK widgets and runs its own event loop until the
 * window is hidden. RunFolderDialog builds a FolderDialog, which stacks the optional title, the
 * optional status line, the list and the optional edit box from the top, lists request.root, and
 * then gives request.initialized a handle whose callbacks set the status text, select a folder,
 * enable OK, and read or move the window. Each click in the list updates the selection and calls
 * selChanged. OK sets confirmed before hiding the window, Cancel only hides it, and the caller's
 * path is written only when confirmed.
 */
#include "FolderDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/filename.H>

#include "Forms.h"
#include "SysUtils.h"

namespace {

struct FolderDialog {
    // Held by reference, so the request must outlive the dialog; RunFolderDialog's parameter does.
    const TFolderBrowse& request;
    // Widgets created between begin and end become the window's children and are deleted with it,
    // so the raw pointers below are never deleted on their own.
    Fl_Double_Window window{440, 380};
    Fl_Box* title = nullptr;
    Fl_File_Browser* list = nullptr;
    Fl_Input* edit = nullptr;
    Fl_Box* status = nullptr;
    Fl_Return_Button* ok = nullptr;
    Fl_Button* cancel = nullptr;
    FolderDialogHandle handle;
    // After Load this always ends with a path delimiter, so ListCallback can append an entry's
    // name directly.
    std::string folder;    // the folder listed
    std::string selected;  // the folder chosen
    bool confirmed = false;

    explicit FolderDialog(const TFolderBrowse& r) : request(r) {
        window.label("Browse for Folder");
        window.begin();
        int y = 8;
        if (!r.title.empty()) {
            title = new Fl_Box(8, y, 424, 20);
            title->copy_label(r.title.c_str());
            title->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
            y += 24;
        }
        if (r.showStatusLine) {
            status = new Fl_Box(8, y, 424, 20);
            status->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
            y += 24;
        }
        // Leaves room for the input at 300 and the buttons at 340. With a title, a status line and
        // an edit box, y is 56 and the list is 380 - 56 - 90 = 234 high.
        int bottom = r.editBox ? 90 : 50;
        list = new Fl_File_Browser(8, y, 424, 380 - y - bottom);
        list->filetype(Fl_File_Browser::DIRECTORIES);
        list->type(FL_HOLD_BROWSER);
        list->callback(ListCallback, this);
        if (r.editBox) edit = new Fl_Input(60, 380 - 80, 372, 24, "Folder:");
        ok = new Fl_Return_Button(252, 380 - 40, 86, 30, "OK");
        ok->callback([](Fl_Widget*, void* d) { static_cast<FolderDialog*>(d)->Confirm(); }, this);
        cancel = new Fl_Button(346, 380 - 40, 86, 30, "Cancel");
        cancel->callback([](Fl_Widget*, void* d) { static_cast<FolderDialog*>(d)->window.hide(); },
                         this);
        window.end();
        if (r.newStyle) window.resizable(list);
        window.set_modal();

        // Without a status line, status stays null and this callback does nothing.
        handle.setStatusText = [this](const std::string& text) {
            if (status) status->copy_label(text.c_str());
        };
        handle.setSelection = [this](const std::string& p) { Select(p); };
        handle.enableOk = [this](bool e) { e ? ok->activate() : ok->deactivate(); };
        handle.windowRect = [this] {
            return TRect{window.x(), window.y(), window.x() + window.w(), window.y() + window.h()};
        };
        handle.move = [this](int left, int top) { window.position(left, top); };
    }

    void Load(const std::string& dir) {
        // An empty dir lists the root.
        folder = IncludeTrailingPathDelimiter(dir.empty() ? "/" : dir);
        list->load(folder.c_str());
    }

    // Lists the parent of path and highlights the entry whose text is the folder name plus "/",
    // since browser lines are 1-based and directory entries end in "/".
    void Select(const std::string& path) {
        const std::string p = ExcludeTrailingPathDelimiter(path);
        std::string parent = ExtractFilePath(p);
        Load(parent.empty() ? "/" : parent);
        std::string name = ExtractFileName(p) + "/";
        for (int i = 1; i <= list->size(); ++i)
            if (list->text(i) && name == list->text(i)) list->select(i);
        Changed(p);
    }

    void Changed(const std::string& path) {
        selected = path;
        if (edit) edit->value(path.c_str());
        // selChanged may call the handle back, for example setSelection, while this selection is
        // being reported.
        if (request.selChanged) RunGuarded([&] { request.selChanged(handle, path); });
    }

    static void ListCallback(Fl_Widget*, void* d) {
        auto* self = static_cast<FolderDialog*>(d);
        int line = self->list->value();
        if (line <= 0 || !self->list->text(line)) return;
        std::string name = self->list->text(line);
        if (!name.empty() && name.back() == '/') name.pop_back();
        std::string path;
        if (name == "..") {
            // Drops the trailing delimiter and takes the parent, so "/a/b/" goes up from "/a/b";
            // the parent of the root comes back empty and becomes "/".
            std::string p = self->folder.substr(0, self->folder.size() - 1);
            path = ExtractFilePath(p);
            if (path.empty()) path = "/";
        } else {
            path = self->folder + name;
        }
        // A single click only selects. A double click or ".." opens the folder, and the click
        // count is reset so that the next click on the new list is not taken as a double click.
        if (Fl::event_clicks() > 0 || name == "..") {
            Fl::event_clicks(0);
            self->Load(path);
        }
        self->Changed(path);
    }

    void Confirm() {
        // Non-empty typed text overrides the folder chosen in the list.
        if (edit && edit->value() && *edit->value()) selected = edit->value();
        confirmed = true;
        window.hide();
    }
};

}  // namespace

bool RunFolderDialog(const TFolderBrowse& request, std::string& path) {
    FolderDialog dialog(request);
    dialog.Load(request.root);
    dialog.window.show();
    if (request.initialized) RunGuarded([&] { request.initialized(dialog.handle); });
    // Closing the window from the title bar also ends the loop, with confirmed still false.
    while (dialog.window.shown())
        Fl::wait();
    if (!dialog.confirmed) return false;
    path = dialog.selected;
    return true;
}
