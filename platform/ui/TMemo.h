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
    // The lines as the memo shows them: with word wrap every displayed row is one line, so a
    // line wider than the memo becomes several, broken where the desktop wraps it at the
    // memo's current size (whole lines while no desktop draws memos); without word wrap,
    // the lines themselves.
    TStringList DisplayedLines() const;

  private:
    TStringList lines_;
};
