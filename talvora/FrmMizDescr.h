// The Mission Descriptions window: the description texts of the last mission on four
// pages, with the archive's title lines below them. The scan writes its memos and labels.
#pragma once

#include "Buttons.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TStatusBar.h"

class TfrmMizDescr : public TForm {
  public:
    explicit TfrmMizDescr(TComponent* owner);

    TPageControl tabPages{this};
    TTabSheet tabMission{this, &tabPages};
    TTabSheet tabBlues{this, &tabPages};
    TTabSheet tabReds{this, &tabPages};
    TTabSheet tabNeutrals{this, &tabPages};
    TMemo memMission{this, &tabMission};
    TMemo memReds{this, &tabReds};
    TMemo memNeutrals{this, &tabNeutrals};
    TMemo memBlues{this, &tabBlues};
    TSpeedButton btnWordWrap{this};
    TSpeedButton btnSaveAsText{this};
    TStatusBar barDescription{this};
    TLabel lblMizName{this};
    TLabel lblDateTime{this};
    TLabel lblTheatre{this};

    void FormCreate(TObject* Sender);
    void btnWordWrapClick(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void btnSaveAsTextClick(TObject* Sender);
};

extern TfrmMizDescr* frmMizDescr;
