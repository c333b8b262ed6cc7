// Handlers both main windows have alike, each acting on its own window's members: the
// message map hands dropped files to the window's drop handler; the menu items Open, Save
// and Clear forward to their button's handler with the same sender; Instructions shows the
// Instructions window modally; Exit closes the main window; a click on the author label
// shows the About window modally, and the About window's OK button closes it.
// btnRepeatClick is RepeatArchive (Intake.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "Forms.h"

// The message map: files dropped on the window go to handler (WMDropFiles); startsRun tells
// as the drop comes in whether handler will start a run with them.
void RouteDroppedFiles(TForm& window, std::function<void(const std::vector<std::string>&)> handler,
                       std::function<bool(const std::vector<std::string>&)> startsRun);
// mnuOpenClick, mnuSaveClick, mnuClearClick.
void ForwardClick(const TNotifyEvent& buttonHandler, TObject* sender);
// mnuInstructionsClick; nothing while there is no Instructions window.
void ShowInstructionsWindow(TForm* frmInstructions);
// mnuExitClick.
void CloseMainWindow(TForm& mainWindow);
// lblVarnomClick; nothing while there is no About window.
void ShowAboutWindow(TForm* frmAbout);
// The About window's Button1Click.
void CloseAboutWindow(TForm& frmAbout);
