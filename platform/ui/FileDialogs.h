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

struct FileDialogHooks {
    // Shows the dialog; on confirmation sets dialog.FileName and returns true.
    std::function<bool(TOpenDialog& dialog)> openFile;
};
// The active hooks; without a backend every dialog is cancelled.
FileDialogHooks& FileDialogs();
