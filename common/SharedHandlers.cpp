/*
 * Thin bodies for the handlers both main windows share; each acts only on the window or handler it
 * is given, and those taking a pointer do nothing on null.
 */
#include "SharedHandlers.h"

void RouteDroppedFiles(TForm& window, std::function<void(const std::vector<std::string>&)> handler,
                       std::function<bool(const std::vector<std::string>&)> startsRun) {
    // The handler is moved into the closure, so the window holds it from here on.
    window.OnDropFiles = [handler = std::move(handler)](
                             TObject*, const std::vector<std::string>& files) { handler(files); };
    window.DropStartsRun = std::move(startsRun);
}

void ForwardClick(const TNotifyEvent& buttonHandler, TObject* sender) {
    if (buttonHandler) buttonHandler(sender);
}

void ShowInstructionsWindow(TForm* frmInstructions) {
    if (frmInstructions) frmInstructions->ShowModal();
}

void CloseMainWindow(TForm& mainWindow) {
    mainWindow.Close();
}

void ShowAboutWindow(TForm* frmAbout) {
    if (frmAbout) frmAbout->ShowModal();
}

void CloseAboutWindow(TForm& frmAbout) {
    frmAbout.Close();
}
