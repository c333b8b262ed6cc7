/*
 * Bodies of the handlers both main windows share; each passes the click to a button handler or
 * makes one form call.
 */
#include "SharedHandlers.h"

void ForwardClick(const TNotifyEvent& buttonHandler, TObject* sender) {
    // An unset handler makes the click do nothing.
    if (buttonHandler) buttonHandler(sender);
}

void ShowInstructionsWindow(TForm& frmInstructions) {
    frmInstructions.ShowModal();
}

void CloseMainWindow(TForm& mainWindow) {
    mainWindow.Close();
}

void ShowAboutWindow(TForm& frmAbout) {
    frmAbout.ShowModal();
}
