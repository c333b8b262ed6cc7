// The Instructions window: a fixed user's guide; its place and size are kept in the
// section INSTR.
#pragma once

#include "Forms.h"
#include "TMemo.h"

class TfrmInstructions : public TForm {
  public:
    explicit TfrmInstructions(TComponent* owner);

    TMemo lstInstructions{this};

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TfrmInstructions* frmInstructions;
