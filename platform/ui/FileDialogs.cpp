#include "FileDialogs.h"

FileDialogHooks& FileDialogs() {
    static FileDialogHooks hooks;
    return hooks;
}

bool TOpenDialog::Execute() {
    return FileDialogs().openFile && FileDialogs().openFile(*this);
}
