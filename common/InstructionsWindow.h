// The Instructions window as Talvora and Quenwick share it: its design (each program fills
// the memo with its own text) and the handling of its place and size, which FormShow reads
// from the section INSTR and FormClose writes there.
#pragma once

#include "Forms.h"
#include "TMemo.h"

// Caption, system menu only, place and client size, and the read-only memo that fills the
// window.
void DesignInstructionsWindow(TForm& form, TMemo& memo);

void ApplyInstructionsPlacement(TForm& form, const std::string& iniPath);
void SaveInstructionsPlacement(const TForm& form, const std::string& iniPath);
