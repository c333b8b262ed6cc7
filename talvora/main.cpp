// Talvora: analyses one DCS World mission archive and saves its overview.
#include <exception>

#include "FltkBackend.h"
#include "FrmMainMizCont.h"

int main() {
    try {
        Application->Initialize();
        Application->MainFormOnTaskBar = false;
        UseFltkBackend();
        CreateTalvoraForms();
        Application->Run();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    Application->DestroyForms();
    return 0;
}
