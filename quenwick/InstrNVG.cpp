/*
 * Keeps the instruction text as one fixed list of lines and builds the Instructions window around
 * a memo that shows them. The constructor lays out the window and takes the settings file name,
 * then hooks three events. Creation fills the memo from InstructionLines. Showing restores the
 * saved placement from the settings file, and closing stores it back, so the window reopens where
 * the user left it.
 */
#include "InstrNVG.h"

#include "IniFiles.h"
#include "InstructionsWindow.h"

// Null until a window is assigned to it. The Instructions menu item of the main window passes it
// as it is to ShowInstructionsWindow.
TfrmInstructions* frmInstructions = nullptr;

const std::vector<std::string>& InstructionLines() {
    // A function-local static, built on the first call and then shared by every caller. The empty
    // strings are the blank lines between paragraphs.
    static const std::vector<std::string> lines = {
        "Quenwick",
        "",
        "This utility allows you to easily toggle the Night Vision Goggle (NVG) settings in a "
        "DCS World mission file (*.miz) from day time operation to night time operation and "
        "also vice versa. Take note that for some aircrafts JHMCS is the default day time "
        "equipment. For others, NVG equipment is simply set either true or false.",
        "",
        "For example, you have a mission, which is set up for day time conditions, with a lot "
        "of aircrafts. But you also want to have the same mission set up for night time "
        "conditions.",
        "Now, one thing to do is to duplicate the day time mission and to adjust the start "
        "time of the duplicated mission to some night time.",
        "The other thing to do is to activate NVG equipment for all respective aircrafts "
        "and/or to switch the helmet visor equipment from JHMCS to NVG.",
        "",
        "The Quenwick utility allows you to change the NVG settings of a DCS mission (.miz) in "
        "few simple steps. For this, the utility makes use of the free 7-Zip archive tool for "
        "automated un-zipping and re-zipping of the respective file of the .miz archive",
        "",
        "However, before the Quenwick utility can be used, the 7-Zip tool must be installed on "
        "the computer, either as standard installation, or as portable version. For more "
        "detailed information refer to the utility's User Guide",
        "",
        "Brief HowTo:",
        "",
        "1. Start the Quenwick utility and enable or disable NVG, as desired, and also select "
        "the modules, to which the setting shall be applied. Take note that unchecked modules "
        "will not be touched.",
        "",
        "2. Drag the respective mission archive file (.miz) file from its location onto the "
        "Quenwick form and let the utility do the work. All changes made to the mission are "
        "logged on the utility's form for review.",
        "",
        "Take note that step 2 can be repeated several times and with different switch "
        "settings.",
        "Take also note that you can opt for a backup of your original mission file before "
        "executing any changes. Backup .miz files will be renamed with their date/time as new "
        "file extension (e.g. from 'myMission.miz' to 'myMission.20241111_111111').",
        "",
    };
    return lines;
}

TfrmInstructions::TfrmInstructions(TComponent* owner) : TForm(owner) {
    DesignInstructionsWindow(*this, lstInstructions);
    // Taken before any event can run, so the show and close handlers both work with one file
    // unless a test sets another name afterwards.
    iniFile = IniFileName();

    OnCreate = [this](TObject*) {
        // Lines go in one by one in list order, blank ones included, so the memo keeps the
        // paragraph spacing.
        for (const std::string& line : InstructionLines())
            lstInstructions.Lines().Add(line);
    };
    // Placement is applied on each show and saved on each close, both through iniFile, so a window
    // closed and shown again comes back where it was.
    OnShow = [this](TObject*) { ApplyInstructionsPlacement(*this, iniFile); };
    OnClose = [this](TObject*, TCloseAction&) { SaveInstructionsPlacement(*this, iniFile); };
}
