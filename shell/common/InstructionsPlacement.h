// The Instructions window's handling of its place and size, shared by Talvora and
// Quenwick: FormShow reads the section INSTR, FormClose writes it.
#pragma once

#include "Forms.h"

void ApplyInstructionsPlacement(TForm& form, const std::string& iniPath);
void SaveInstructionsPlacement(const TForm& form, const std::string& iniPath);
