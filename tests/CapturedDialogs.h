// Message boxes and beeps caught instead of shown, for tests of code that reports through
// them; the hooks that were in place come back at the end.
#pragma once

#include <string>
#include <vector>

#include "Dialogs.h"

struct CapturedDialogs {
    std::vector<std::string> messages;  // every message box
    std::vector<std::string> errors;    // the error boxes among them
    int beeps = 0;
    DialogHooks saved = Dialogs();

    CapturedDialogs() {
        Dialogs().beep = [this] { ++beeps; };
        Dialogs().messageBox = [this](const std::string& text, TMsgDlgType type, int) {
            messages.push_back(text);
            if (type == TMsgDlgType::mtError) errors.push_back(text);
            return static_cast<int>(mrOk);
        };
    }
    ~CapturedDialogs() { Dialogs() = saved; }
    CapturedDialogs(const CapturedDialogs&) = delete;
    CapturedDialogs& operator=(const CapturedDialogs&) = delete;
};
