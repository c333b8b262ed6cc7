// The folder-browse component: shows the desktop's folder dialog starting at Path, enables
// its OK button only for existing folders, and hands each change of selection and the
// dialog's first position to its events.
#pragma once

#include <functional>
#include <string>

#include "Controls.h"
#include "FileDialogs.h"

using TOnSelChanged = std::function<void(TObject* Sender, const std::string& Path, bool& EnableOk)>;
using TOnSetPosition =
    std::function<void(TObject* Sender, int& Left, int& Top, int Width, int Height)>;

class TBrowseForBinder : public TComponent {
  public:
    using TComponent::TComponent;

    std::string Path;
    std::string StatusText;
    std::string Title;
    bool NewDialogStyle = false;
    bool EditBox = false;
    TOnSelChanged OnSelChanged;
    TOnSetPosition OnSetPosition;
    void SetOnSelChanged(TOnSelChanged handler) { OnSelChanged = std::move(handler); }
    void SetOnSetPosition(TOnSetPosition handler) { OnSetPosition = std::move(handler); }

    // Shows the dialog modally; true when a folder was confirmed (then in Path).
    bool Execute();
    // Sends a status text to the open dialog; only during a selection change and only
    // while StatusText is not empty.
    void SetStatusText(const std::string& text);

    // The dialog's notifications.
    void CallbackInitialized(FolderDialogHandle& dialog);
    void CallbackSelChanged(FolderDialogHandle& dialog, const std::string& path);
    void DoSelChanged(const std::string& path, bool& enableOk);
    void DoSetPosition(int& left, int& top, int width, int height);

  protected:
    // Hooks for a derived component; they do nothing here.
    virtual void SelChanged(const std::string& /*path*/, bool& /*enableOk*/) {}
    virtual void SetPosition(int& /*left*/, int& /*top*/, int /*width*/, int /*height*/) {}

  private:
    FolderDialogHandle* wnd_ = nullptr;
};
