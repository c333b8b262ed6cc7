// Quenwick's About window: the executable's version values beside a picture.
#pragma once

#include <string>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "TLabel.h"

class TfrmAbout : public TForm {
  public:
    explicit TfrmAbout(TComponent* owner = nullptr);

    TPanel Panel1{this};
    TButton Button1{this};
    TLabel lblProductname{this, &Panel1};
    TLabel lblVersion{this, &Panel1};
    TLabel lblFilename{this, &Panel1};
    TLabel lblDescription{this, &Panel1};
    TLabel lblDate{this, &Panel1};
    TLabel lblCopyright{this};
    TLabel Label1{this, &Panel1};
    TLabel Label2{this, &Panel1};
    TLabel Label3{this, &Panel1};
    TLabel Label4{this, &Panel1};
    TLabel lblAuthor{this, &Panel1};
    TLabel lblComment{this, &Panel1};
    TImage Image1{this, &Panel1};
};

extern TfrmAbout* frmAbout;

// Fills the caption and the labels from the version block of exeFile (the running
// executable); raises Exception when the block cannot be read.
void AboutFormCreate(TfrmAbout& about, const std::string& exeFile);
// The version summary of the About labels in one message box; only mnuInfoClick calls it.
void ShowVersionInfo(TfrmAbout& about);
// The About window's version caption, "" before there is one.
std::string AboutVersionCaption();
