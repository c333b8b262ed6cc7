// The About window: name, version, file, date, author, changes and copyright from the
// executable's version block, beside a picture.
#pragma once

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "TLabel.h"

class TfrmAbout : public TForm {
  public:
    explicit TfrmAbout(TComponent* owner);

    TLabel lblCopyright{this};
    TPanel Panel1{this};
    TButton Button1{this};
    TLabel lblProductname{this, &Panel1};
    TLabel lblVersion{this, &Panel1};
    TLabel lblFilename{this, &Panel1};
    TLabel lblDescription{this, &Panel1};
    TLabel lblDate{this, &Panel1};
    TLabel lblAuthor{this, &Panel1};
    TLabel lblComment{this, &Panel1};
    TLabel lblChanges{this, &Panel1};
    TLabel Label1{this, &Panel1};
    TLabel Label2{this, &Panel1};
    TLabel Label3{this, &Panel1};
    TLabel Label4{this, &Panel1};
    TLabel Label5{this, &Panel1};
    TImage Image1{this, &Panel1};

    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);
};

extern TfrmAbout* frmAbout;
