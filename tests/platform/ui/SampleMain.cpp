// The sample program: the sample form on the desktop.
#include "FltkBackend.h"
#include "SampleForm.h"

int main() {
    TfrmSample* frmSample = nullptr;
    try {
        UseFltkBackend();
        Application->Initialize();
        Application->CreateForm(frmSample);
        Application->Run();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
    Application->DestroyForms();
    return 0;
}
