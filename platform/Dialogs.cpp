#include "Dialogs.h"

#include <cstdio>

DialogHooks& Dialogs() {
    // Without a desktop, a beep is the terminal bell and a message goes to stderr.
    static DialogHooks hooks{
        [] { std::fputc('\a', stderr); },
        [](const std::string& text, TMsgDlgType, int) {
            std::fprintf(stderr, "%s\n", text.c_str());
            return static_cast<int>(mrOk);
        }};
    return hooks;
}

void MessageBeep() {
    if (Dialogs().beep) Dialogs().beep();
}

int MessageDlg(const std::string& text, TMsgDlgType type, int buttons) {
    return Dialogs().messageBox ? Dialogs().messageBox(text, type, buttons) : mrOk;
}

void ShowMessage(const std::string& text) { MessageDlg(text); }
