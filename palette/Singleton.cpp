#include "Singleton.h"

#include "Dialogs.h"
#include "Forms.h"
#include "SysUtils.h"

TSingleton::TSingleton(TComponent* owner)
    : TComponent(owner), version_("Singleton Version 1.2 (Varnom)") {}

TSingleton::~TSingleton() = default;

void TSingleton::Loaded() {
    if (ComponentState & csDesigning) return;
    CheckAlreadyRunning();
}

void TSingleton::CheckAlreadyRunning() {
    if (identification_.empty()) identification_ = ExtractFileName(Application->ExeName());
    mutex_ = std::make_unique<TNamedMutex>(identification_);
    // A lock that cannot be taken for another reason counts as a first instance.
    if (!mutex_->AlreadyExists()) return;

    struct Finish {
        TSingleton& s;
        ~Finish() {
            s.alreadyRunning_ = true;
            Application->Terminate();
        }
    } finish{*this};

    auto* owner = dynamic_cast<TControl*>(Owner());
    std::string caption = owner ? owner->Caption : "";
    if (owner) owner->Caption = "2nd instance";
    otherWnd_ = FindWindow(caption);
    if (!otherWnd_) return;
    MessageBeep();
    ShowMessage("Application '" + caption + "' is already running.\nSorry: Only one is allowed!");
    if (IsIconic(otherWnd_)) ShowWindow(otherWnd_, SW_SHOW);
    SetForegroundWindow(otherWnd_);
    Application->ShowMainForm = false;
}
