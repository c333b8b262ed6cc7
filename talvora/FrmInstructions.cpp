/*
 * Shows a fixed user's guide in a memo and keeps the window's place and size in the settings file
 * between sessions. The constructor lays the window out through a shared design routine and hooks
 * three events. Creation loads the guide one entry per line. Showing restores the saved placement,
 * and closing writes it back, both against the same ini path.
 */
#include "FrmInstructions.h"

#include "InstructionsWindow.h"
#include "TalvoraIni.h"

// Filled in by CreateTalvoraForms; the main window's Instructions menu hands it to
// ShowInstructionsWindow.
TfrmInstructions* frmInstructions = nullptr;

namespace {

// Each entry becomes one memo line, so an empty string gives a blank line and a long entry wraps
// only as the memo does; the loop in FormCreate takes its count from the array, so entries can be
// added or removed without other changes.
const char* const kInstructions[] = {
    "TALVORA for DCS World",
    "",
    "This utility generates a tabular overview from a DCS World mission file (*.miz). The "
    "generated overview is a CSV file (comma-separated value) whereas the semi-colon (;) is the "
    "actual separation character.",
    "The CSV file can further be processed according to your needs and with your favorite tool, "
    "be it MSOffice or LibreOffice or whatever.",
    "",
    "Be aware that the utility may fail to generate an overview file because the processing "
    "strongly depends on the content/format of the .miz file. This content/format might change "
    "from one DCS update to another. If the utility gets stucked somehow without responding "
    "within reasonable time, then you probably have to abort the utility using the Windows Task "
    "Manager.",
    "The utility might also be unable to cope with certain scripted missions (but I am not sure "
    "about this).",
    "",
    "=======================================================================",
    "IMPORTANT:",
    "-----------------------------------------------------------------------",
    "a) This utility requires the 7-Zip tool on your PC in order to automatically un-zip a "
    "'mission' file from a .miz archive. I recommend that you have the tool installed on your PC "
    "in favour of automatic detection of the 7-Zip tool via Windows registry. For more "
    "information refer to https://www.7-zip.org/.",
    "b) Alternatively you can also make use of the portable version which can be obtained "
    "through https://portableapps.com/. However you should then have an according registry "
    "entry for the 'Path' to the executable. For a 'HowTo' refer to the utility's User Guide.",
    "c) It is strongly recommended to use the latest version of the 7-Zip tool.",
    "=======================================================================",
    "",
    "How to use the TALVORA utility:",
    "",
    "1. Start the TALVORA utility. The tool's main form pops up.",
    "",
    "2. Set the checkbox flags as desired.",
    "",
    "3. Drag'n'drop a DCS mission file (*.miz) onto the utility's main form.",
    "",
    "3a. You can also use the Open File Dialog to navigate to the location of the '.miz' file "
    "and to select a mission.",
    "",
    "4. Subsequently the automatic processing will scan the .miz archive and will report some "
    "information about the mission on the main form.",
    "",
    "5. For a log and an CSV overview file just click the 'Save' button.",
    "",
    "6. Repeat steps 2 to 5 for each DCS mission (.miz) of which you want to have an overview.",
    "",
    "All work is executed in a temporary working subfolder (tmp-overview-7z) which is "
    "automatically deleted after each overview run.",
    "",
};

}  // namespace

TfrmInstructions::TfrmInstructions(TComponent* owner) : TForm(owner) {
    // The layout comes from the shared design routine before the memo is named and the handlers
    // are hooked.
    DesignInstructionsWindow(*this, lstInstructions);
    lstInstructions.Name = "lstInstructions";
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

// OnCreate runs once, so the guide is added a single time however often the window is shown and
// closed.
void TfrmInstructions::FormCreate(TObject*) {
    for (const char* line : kInstructions)
        lstInstructions.Lines().Add(line);
}

// The placement is applied on every show, not only at creation, so each reopening returns to the
// last saved place and size.
void TfrmInstructions::FormShow(TObject*) {
    ApplyInstructionsPlacement(*this, TalvoraIniPath());
}

// Saved on every close, paired with FormShow, so the next show restores the place the window was
// left at.
void TfrmInstructions::FormClose(TObject*, TCloseAction&) {
    SaveInstructionsPlacement(*this, TalvoraIniPath());
}
