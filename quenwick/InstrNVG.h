// Quenwick's Instructions window: its own text, the shared position handling.
#pragma once

#include <string>
#include <vector>

#include "Forms.h"
#include "TMemo.h"

class TfrmInstructions : public TForm {
  public:
    explicit TfrmInstructions(TComponent* owner = nullptr);
    TMemo lstInstructions{this};
    // The settings file; the program's own unless a test sets another.
    std::string iniFile;
};

extern TfrmInstructions* frmInstructions;

// The 21 lines of the instruction text.
const std::vector<std::string>& InstructionLines();
