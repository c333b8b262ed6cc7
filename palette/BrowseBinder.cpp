/*
 * Runs the folder dialog for TBrowseForBinder and routes its notifications. On initialization it
 * sets the status text, the starting folder and the position. On each selection change it enables
 * OK for an existing folder after the events have had their say. wnd_ points at the dialog only
 * during a selection-change callback.
 */
#include "BrowseBinder.h"

#include "SysUtils.h"

bool TBrowseForBinder::Execute() {
    TFolderBrowse request;
    request.root = "/";  // the whole file system
    request.title = Title;
    // The status line is requested only for the old dialog style and only when there is a status
    // text.
    request.showStatusLine = !StatusText.empty() && !NewDialogStyle;
    request.editBox = EditBox;
    request.newStyle = NewDialogStyle;
    request.initialized = [this](FolderDialogHandle& d) { CallbackInitialized(d); };
    request.selChanged = [this](FolderDialogHandle& d, const std::string& p) {
        CallbackSelChanged(d, p);
    };
    wnd_ = nullptr;
    std::string chosen;
    // If there is no browse service, or the dialog is cancelled, this returns false and leaves
    // Path unchanged.
    if (!FileDialogs().browseFolder || !FileDialogs().browseFolder(request, chosen)) return false;
    Path = chosen;
    return true;
}

void TBrowseForBinder::SetStatusText(const std::string& text) {
    if (wnd_ && !StatusText.empty() && wnd_->setStatusText) wnd_->setStatusText(text);
}

void TBrowseForBinder::CallbackInitialized(FolderDialogHandle& dialog) {
    if (!StatusText.empty() && dialog.setStatusText) dialog.setStatusText(StatusText);
    if (!Path.empty() && dialog.setSelection) dialog.setSelection(Path);
    TRect r = dialog.windowRect ? dialog.windowRect() : TRect{};
    int left = r.Left, top = r.Top;
    DoSetPosition(left, top, r.Width(), r.Height());
    if ((left != r.Left || top != r.Top) && dialog.move) dialog.move(left, top);
}

void TBrowseForBinder::CallbackSelChanged(FolderDialogHandle& dialog, const std::string& path) {
    // Resets wnd_ on every exit from this callback, so a later SetStatusText call does nothing.
    struct Clear {
        FolderDialogHandle*& wnd;
        ~Clear() { wnd = nullptr; }
    } clear{wnd_};
    wnd_ = &dialog;
    bool enableOk = !path.empty() && DirectoryExists(path);
    DoSelChanged(path, enableOk);
    if (dialog.enableOk) dialog.enableOk(enableOk);
}

void TBrowseForBinder::DoSelChanged(const std::string& path, bool& enableOk) {
    if (OnSelChanged) OnSelChanged(this, path, enableOk);
    SelChanged(path, enableOk);
}

void TBrowseForBinder::DoSetPosition(int& left, int& top, int width, int height) {
    if (OnSetPosition) OnSetPosition(this, left, top, width, height);
    SetPosition(left, top, width, height);
}
