// A multi-line text control.
#pragma once

#include <string>

#include "Controls.h"
#include "TStringList.h"

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TControl {
  public:
    explicit TMemo(TComponent* owner = nullptr, TControl* parent = nullptr)
        : TControl(owner, parent) {
        Color = clWindow;
    }
    TStringList& Lines() { return lines_; }
    const TStringList& Lines() const { return lines_; }
    bool ReadOnly = true;
    bool WordWrap = true;
    TScrollStyle ScrollBars = TScrollStyle::ssNone;
    void Clear() { lines_.Clear(); }

  private:
    TStringList lines_;
};
