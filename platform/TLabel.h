// Headless label.
#pragma once

#include <string>

// Plain caption and enabled flag, public fields with no behaviour.
class TLabel {
public:
    std::string Caption;
    bool Enabled = true;
};
