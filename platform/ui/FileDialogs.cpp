/*
 * Keeps the one set of dialog hooks and sends TOpenDialog::Execute through it.
 */
#include "FileDialogs.h"

#include "Dialogs.h"

FileDialogHooks& FileDialogs() {
    static FileDialogHooks hooks;
    return hooks;
}

bool TOpenDialog::Execute() {
    OpenBox box;
    return FileDialogs().openFile && FileDialogs().openFile(*this);
}
