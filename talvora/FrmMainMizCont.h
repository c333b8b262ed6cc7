// Talvora's main window: the log, the option boxes, the buttons and menus, the drop
// target and the keyboard commands. It owns the program's scan state and airbase tables.
#pragma once

#include <string>

#include "Buttons.h"
#include "FileDialogs.h"
#include "Forms.h"
#include "MainKeys.h"
#include "Menus.h"
#include "Singleton.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TStatusBar.h"
#include "TalvoraApp.h"

class TfrmMizDescr;

class TfrmMainMizCont : public TForm {
  public:
    explicit TfrmMainMizCont(TComponent* owner);

    TLabel lblVarnom{this};
    TStatusBar barStatus{this};
    TListBox lstAnalysis{this};
    TCheckBox chkShowAll{this};
    TSpeedButton btnSave{this};
    TSpeedButton btnClear{this};
    TSpeedButton btnOpen{this};
    TSpeedButton btnRepeat{this};
    TOpenDialog dlgOpenMission{this};
    TMainMenu mnuMain{this};
    TMenuItem mnuFile{this, &mnuMain.Items()};
    TMenuItem mnuOpen{this, &mnuFile};
    TMenuItem mnuRepeat{this, &mnuFile};
    TMenuItem N1{this, &mnuFile};
    TMenuItem mnuSave{this, &mnuFile};
    TMenuItem mnuClear{this, &mnuFile};
    TMenuItem N2{this, &mnuFile};
    TMenuItem mnuShowDescr{this, &mnuFile};
    TMenuItem mnuToggleWordWrap{this, &mnuFile};
    TMenuItem mnuHelp{this, &mnuMain.Items()};
    TMenuItem mnuInstructions{this, &mnuHelp};
    TMenuItem mnuAbout{this, &mnuHelp};
    TMenuItem mnuExit{this, &mnuMain.Items()};
    TCheckBox chkReduceSpam{this};
    TSpeedButton btnShowDescr{this};
    TSingleton sglOnlyOne{this};
    TCheckBox chkAirbaseInfo{this};

    // The program's state around the scan; its controls are this window's and those of
    // the Mission Descriptions window.
    TalvoraApp app;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void WMDropFiles(const std::vector<std::string>& files);
    void mnuOpenClick(TObject* Sender);
    void mnuRepeatClick(TObject* Sender);
    void mnuSaveClick(TObject* Sender);
    void mnuClearClick(TObject* Sender);
    void mnuShowDescrClick(TObject* Sender);
    void mnuToggleWordWrapClick(TObject* Sender);
    void mnuInstructionsClick(TObject* Sender);
    void mnuAboutClick(TObject* Sender);
    void mnuExitClick(TObject* Sender);
    void chkReduceSpamClick(TObject* Sender);
    void lblVarnomClick(TObject* Sender);
    void btnSaveClick(TObject* Sender);
    void btnClearClick(TObject* Sender);
    void btnOpenClick(TObject* Sender);
    void btnRepeatClick(TObject* Sender);
    void btnShowDescrClick(TObject* Sender);

    // The twelve lines of the About message.
    std::string AboutMessage() const;
    // Points the scan at the Mission Descriptions window's memos and labels.
    void ConnectDescriptions(TfrmMizDescr& descr);

  private:
    void RunKeyCommand(MainKeyCommand command);
    void LockControls(bool locked);
};

extern TfrmMainMizCont* frmMainMizCont;

// Creates the program's four windows, main window first, and joins the main window to the
// descriptions window and the About window's version.
void CreateTalvoraForms();
