// Talvora: analyses one DCS World mission archive and saves its overview.
#include <exception>

#include "FltkBackend.h"
#include "FrmAbout.h"
#include "FrmInstructions.h"
#include "FrmMainMizCont.h"
#include "FrmMizDescr.h"

int main() {
    try {
        Application->Initialize();
        Application->MainFormOnTaskBar = false;
        UseFltkBackend();
        Application->CreateForm(frmMainMizCont);
        Application->CreateForm(frmAbout);
        Application->CreateForm(frmInstructions);
        Application->CreateForm(frmMizDescr);
        // The description form must already exist before the main window is connected to it.
        frmMainMizCont->ConnectDescriptions(*frmMizDescr);
        // The version text comes from the About form, so that form must be created before this
        // line.
        frmMainMizCont->app.versionText = frmAbout->lblVersion.Caption;
        Application->Run();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    // Forms are destroyed on both the normal and the exception path, and the program always
    // returns 0.
    Application->DestroyForms();
    return 0;
}
