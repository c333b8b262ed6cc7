// Quenwick's entry point: the desktop, the four windows, the message loop.
#include "AboutNVG.h"
#include "FltkBackend.h"
#include "Forms.h"
#include "InstrNVG.h"
#include "MainNVG.h"
#include "ReqMods.h"
#include "SysUtils.h"

// UseFltkBackend runs before Application is initialized or any form is created.
int main() {
    try {
        UseFltkBackend();
        Application->Initialize();
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(frmMainNVG);
        Application->CreateForm(frmAbout);
        Application->CreateForm(frmInstructions);
        Application->CreateForm(frmReqMods);
        Application->Run();
    } catch (const Exception& e) {
        // Whatever is thrown ends in ShowException: an Exception as it is, a std::exception
        // wrapped with its message, anything else wrapped with an empty message; main returns 0 in
        // every case.
        Application->ShowException(e);
    } catch (const std::exception& e) {
        Application->ShowException(Exception(e.what()));
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}
