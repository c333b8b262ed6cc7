// Message boxes and beeps caught instead of shown, for tests of code that reports through
// them; the hooks that were in place come back at the end.
#pragma once

#include <string>
#include <vector>

#include "Dialogs.h"
#include "FileDialogs.h"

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

// The Open choosers asked for, each cancelled instead of shown; the hooks that were in place
// come back at the end.
struct CapturedOpenChooser {
    int opened = 0;
    FileDialogHooks saved = FileDialogs();

    CapturedOpenChooser() {
        FileDialogs().openFile = [this](TOpenDialog&) {
            ++opened;
            return false;
        };
    }
    ~CapturedOpenChooser() { FileDialogs() = saved; }
    CapturedOpenChooser(const CapturedOpenChooser&) = delete;
    CapturedOpenChooser& operator=(const CapturedOpenChooser&) = delete;
};
