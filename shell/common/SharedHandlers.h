// Handlers both main windows have alike. Quenwick uses every one of them: the menu items
// Open, Save and Clear forward to their button's handler with the same sender; Instructions
// shows the Instructions window modally; Exit closes the main window; a click on the author
// label shows the About window modally. btnRepeatClick is RepeatArchive (Intake.h).
#pragma once

#include "Controls.h"
#include "Forms.h"

// mnuOpenClick, mnuSaveClick, mnuClearClick.
void ForwardClick(const TNotifyEvent& buttonHandler, TObject* sender);
// mnuInstructionsClick.
void ShowInstructionsWindow(TForm& frmInstructions);
// mnuExitClick.
void CloseMainWindow(TForm& mainWindow);
// lblVarnomClick.
void ShowAboutWindow(TForm& frmAbout);
