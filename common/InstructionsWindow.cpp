/*
 * Lays out the shared Instructions window and keeps its bounds in the INSTR section of the given
 * ini file.
 */
#include "InstructionsWindow.h"

#include "WindowPlacement.h"

void DesignInstructionsWindow(TForm& form, TMemo& memo) {
    form.Name = "frmInstructions";
    form.Caption = "Instructions";
    form.SetLeft(268);
    form.SetTop(160);
    form.SetClientWidth(585);
    form.SetClientHeight(401);
    form.BorderIcons = biSystemMenu;
    // 8-pixel left and right margins: 8 + 569 + 8 = 585, the client width.
    memo.SetBounds(8, 8, 569, 384);
    memo.Anchors = akLeft | akTop | akRight | akBottom;
    memo.ReadOnly = true;
    memo.ScrollBars = TScrollStyle::ssVertical;
    memo.Font.Name = "Calibri";
    memo.Font.Height = -13;
    memo.WordWrap = true;
}

void ApplyInstructionsPlacement(TForm& form, const std::string& iniPath) {
    // The form's current bounds are passed as the default for the INSTR section.
    PlaceWindow(form, ReadWindowBounds(TIniFile(iniPath), "INSTR", BoundsOf(form)));
}

void SaveInstructionsPlacement(const TForm& form, const std::string& iniPath) {
    WriteSettingsOnClose([&] {
        TIniFile ini(iniPath);
        WriteWindowBounds(ini, "INSTR", BoundsOf(form));
    });
}
