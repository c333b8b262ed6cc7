// Headless multi-line text control.
#pragma once

#include "TStringList.h"

// Holds its text as a TStringList of lines, read-only and word-wrapped by default.
class TMemo {
public:
    TStringList& Lines() { return lines_; }
    const TStringList& Lines() const { return lines_; }
    bool ReadOnly = true;
    bool WordWrap = true;

private:
    TStringList lines_;
};
