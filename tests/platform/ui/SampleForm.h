// A small form of the window layer with one of each common control: the sample program
// shows it on a desktop and the smoke test opens it under Xvfb.
#pragma once

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "Forms.h"
#include "LED.h"
#include "Menus.h"
#include "Singleton.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMemo.h"
#include "TStatusBar.h"

class TfrmSample : public TForm {
  public:
    explicit TfrmSample(TComponent* owner);

    TMainMenu mnuMain{this};
    TMenuItem mnuFile{this, &mnuMain.Items()};
    TMenuItem mnuOpen{this, &mnuFile};
    TMenuItem N1{this, &mnuFile};
    TMenuItem mnuClear{this, &mnuFile};
    TMenuItem mnuExit{this, &mnuMain.Items()};
    TLabel lblTitle{this};
    TListBox lstLog{this};
    TCheckBox chkLit{this};
    TSpeedButton btnToggle{this};
    TButton btnAbout{this};
    TPanel pnlLeds{this};
    TLEDLabel ledState{this, &pnlLeds};
    TPageControl tabPages{this};
    TTabSheet tabOne{this, &tabPages};
    TTabSheet tabTwo{this, &tabPages};
    TMemo memOne{this, &tabOne};
    TMemo memTwo{this, &tabTwo};
    TImage imgPicture{this};
    TStatusBar barStatus{this};
    TOpenDialog dlgOpen{this};
    TSingleton sglOnlyOne{this};

    void AddLog(const std::string& line);
};

// A picture of our own as JPEG bytes (a colour gradient with a disc).
std::vector<unsigned char> SamplePictureJpeg(int width, int height);
