// The file-open dialog. Execute goes through a replaceable hook: the desktop backend shows
// its file chooser, tests answer with a file name of their own.
#pragma once

#include <functional>
#include <string>

#include "Controls.h"

class TOpenDialog : public TComponent {
  public:
    using TComponent::TComponent;
    // "Description|*.ext" pairs joined by "|".
    std::string Filter;
    int FilterIndex = 1;
    std::string Title;
    std::string InitialDir;
    std::string DefaultExt;
    std::string FileName;  // the chosen file after a confirmed dialog
    // True when the user chose a file (FileName holds its full path).
    bool Execute();
};

// The folder dialog while it is open, as its caller steers it.
struct FolderDialogHandle {
    std::function<void(const std::string& text)> setStatusText;
    std::function<void(const std::string& path)> setSelection;
    std::function<void(bool enable)> enableOk;
    std::function<TRect()> windowRect;  // outer frame on the screen
    std::function<void(int left, int top)> move;
};

// What the folder dialog shows and whom it tells.
struct TFolderBrowse {
    std::string root;   // the top of the tree
    std::string title;  // above the tree; none when empty
    bool showStatusLine = false;
    bool editBox = false;
    bool newStyle = false;  // resizable, without a status line
    std::function<void(FolderDialogHandle&)> initialized;
    std::function<void(FolderDialogHandle&, const std::string& path)> selChanged;
};

struct FileDialogHooks {
    // Shows the dialog; on confirmation sets dialog.FileName and returns true.
    std::function<bool(TOpenDialog& dialog)> openFile;
    // Shows the folder dialog; on confirmation sets path and returns true.
    std::function<bool(const TFolderBrowse& request, std::string& path)> browseFolder;
};
// The active hooks; without a backend every dialog is cancelled.
FileDialogHooks& FileDialogs();
