// Headless check box.
#pragma once

#include <string>

// Caption, enabled flag and a checked state kept behind Checked and SetChecked.
class TCheckBox {
public:
    std::string Caption;
    bool Enabled = true;
    bool Checked() const { return checked_; }
    void SetChecked(bool value) { checked_ = value; }

private:
    bool checked_ = false;
};
