/*
 * Implements the single-instance check run from Loaded. It names a mutex after the identification
 * or the executable's file name, and returns if this instance holds it. Otherwise, when the name
 * already exists, it finds the other instance's window by the owner's caption, shows a message and
 * brings that window forward.
 */
#include "Singleton.h"

#include <cstdio>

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
    if (mutex_->Held()) return;
    // A lock that cannot be taken for another reason counts as a first instance; the user
    // learns that a second start will not be refused.
    if (!mutex_->AlreadyExists()) {
        std::fprintf(stderr,
                     "Starting without the single-instance lock '%s': no private folder of "
                     "this user can hold it.\n",
                     identification_.c_str());
        return;
    }

    // The guard's destructor runs on every exit below, including when no window is found, so a
    // detected second instance is always marked and its program terminated.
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
