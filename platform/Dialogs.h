// Beep and message boxes go through replaceable hooks so tests can answer them.
#pragma once

#include <functional>
#include <string>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct DialogHooks {
    std::function<void()> beep;
    // Shows a message box and returns the button pressed.
    std::function<int(const std::string& text, TMsgDlgType type, int buttons)> messageBox;
    // Asks for one line of text; returns false when cancelled.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>
        inputQuery;
};

// The active hooks; the desktop backend installs real ones, tests their own.
DialogHooks& Dialogs();

void MessageBeep();
// How many of the program's modal boxes (message, input and file boxes) are open now. Each
// runs its own event loop; what arrives meanwhile must not start work behind it.
int OpenBoxes();
// Counts a box as open for its life; the box hooks' callers hold one.
class OpenBox {
  public:
    OpenBox();
    ~OpenBox();
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};
// buttons: a mask of 1 << TModalResult values; 0 means OK only.
int MessageDlg(const std::string& text, TMsgDlgType type = TMsgDlgType::mtInformation,
               int buttons = 0);
void ShowMessage(const std::string& text);

// Button masks for MessageDlg.
constexpr int mbOK = 1 << mrOk, mbCancel = 1 << mrCancel, mbYes = 1 << mrYes, mbNo = 1 << mrNo;

// The input box: the answer, or the default when cancelled (or without a desktop).
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& fallback);
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
