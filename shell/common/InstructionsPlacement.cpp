#include "InstructionsPlacement.h"

#include "WindowPlacement.h"

void ApplyInstructionsPlacement(TForm& form, const std::string& iniPath) {
    TIniFile ini(iniPath);
    // One after the other, each with the window's value at that moment as the default.
    form.SetTop(ini.ReadInteger("INSTR", "Top", form.Top()));
    form.SetLeft(ini.ReadInteger("INSTR", "Left", form.Left()));
    form.SetHeight(ini.ReadInteger("INSTR", "Height", form.Height()));
    form.SetWidth(ini.ReadInteger("INSTR", "Width", form.Width()));
}

void SaveInstructionsPlacement(const TForm& form, const std::string& iniPath) {
    TIniFile ini(iniPath);
    WriteWindowBounds(ini, "INSTR", {form.Top(), form.Left(), form.Height(), form.Width()});
}
