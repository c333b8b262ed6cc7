// Headless status bar with one simple panel.
#pragma once

#include <string>

class TStatusBar {
public:
    bool SimplePanel = true;
    std::string SimpleText;
};
