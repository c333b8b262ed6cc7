/*
 * Holds the program-wide dialog hooks, whose defaults write to the terminal, and a counter of open
 * modal boxes. Each box call holds an OpenBox while its hook runs. A missing hook falls back to
 * OK, false or the fallback text.
 */
#include "Dialogs.h"

#include <cstdio>

DialogHooks& Dialogs() {
    // Without a desktop, a beep is the terminal bell and a message goes to stderr.
    static DialogHooks hooks{[] { std::fputc('\a', stderr); },
                             [](const std::string& text, TMsgDlgType, int) {
                                 std::fprintf(stderr, "%s\n", text.c_str());
                                 return static_cast<int>(mrOk);
                             },
                             {}};
    return hooks;
}

namespace {
int openBoxes = 0;
}  // namespace

int OpenBoxes() {
    return openBoxes;
}
OpenBox::OpenBox() {
    ++openBoxes;
}
OpenBox::~OpenBox() {
    --openBoxes;
}

void MessageBeep() {
    if (Dialogs().beep) Dialogs().beep();
}

int MessageDlg(const std::string& text, TMsgDlgType type, int buttons) {
    OpenBox box;
    return Dialogs().messageBox ? Dialogs().messageBox(text, type, buttons) : mrOk;
}

void ShowMessage(const std::string& text) {
    MessageDlg(text);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    OpenBox box;
    return Dialogs().inputQuery && Dialogs().inputQuery(caption, prompt, value);
}

std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& fallback) {
    std::string value = fallback;
    return InputQuery(caption, prompt, value) ? value : fallback;
}
