// A text on a form. A user click runs OnClick only while the label is enabled.
#pragma once

#include <string>

#include "Controls.h"

class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* owner = nullptr, TControl* parent = nullptr)
        : TControl(owner, parent) {
        Color = clNone;
    }
    TAlignment Alignment = TAlignment::taLeftJustify;
    // Sizes itself to its text on the desktop; a fixed label keeps its bounds.
    bool AutoSize = true;
    bool WordWrap = false;
    bool Transparent = true;
};
