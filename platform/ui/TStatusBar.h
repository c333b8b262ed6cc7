// A status bar along the bottom of its form, with one simple panel.
#pragma once

#include <string>

#include "Controls.h"

class TStatusBar : public TControl {
  public:
    explicit TStatusBar(TComponent* owner = nullptr, TControl* parent = nullptr)
        : TControl(owner, parent) {
        Align = TAlign::alBottom;
        height_ = 19;
    }
    bool SimplePanel = true;
    std::string SimpleText;
};
