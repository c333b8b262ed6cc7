#include "FrmAbout.h"

#include "AboutInfo.h"
#include "AboutPicture.h"
#include "AppVerInfo.h"
#include "FileUtils.h"
#include "SharedHandlers.h"

// Filled in by Application->CreateForm in CreateTalvoraForms; the main window reads lblVersion
// through it, and AboutMessage checks it for null first.
TfrmAbout* frmAbout = nullptr;

namespace {

// Gives each label the shared look of white text on the black form, with a 13-pixel-high box at
// the given place; the caption starts as the label's own name until it is replaced.
void DesignLabel(TLabel& label, const char* name, int left, int top) {
    label.Name = name;
    label.Caption = name;
    label.SetBounds(left, top, 0, 13);
    label.Font.Name = "MS Sans Serif";
    label.Font.Height = -11;
    label.Font.Color = clWhite;
}

// Turns off auto-sizing so the label keeps the given box, which the wrapped description, changes
// and comment labels need to break lines inside it; the position set by DesignLabel is kept.
void FixLabel(TLabel& label, int width, int height, bool wrap) {
    label.AutoSize = false;
    label.WordWrap = wrap;
    label.SetBounds(label.Left(), label.Top(), width, height);
}

}  // namespace

TfrmAbout::TfrmAbout(TComponent* owner) : TForm(owner) {
    Name = "frmAbout";
    Caption = "About";
    SetClientWidth(513);
    SetClientHeight(378);
    BorderStyle = TFormBorderStyle::bsDialog;
    BorderIcons = 0;
    Color = clBlack;
    Position = TPosition::poScreenCenter;

    DesignLabel(lblCopyright, "lblCopyright", 256, 296);
    FixLabel(lblCopyright, 245, 13, false);
    lblCopyright.Alignment = TAlignment::taRightJustify;
    lblCopyright.Anchors = akRight | akBottom;

    Panel1.Name = "Panel1";
    Panel1.SetBounds(8, 16, 497, 265);
    Panel1.BevelOuter = TBevelCut::bvLowered;
    Panel1.Color = cl3DDkShadow;
    Panel1.Anchors = akLeft | akTop | akRight | akBottom;

    Image1.Name = "Image1";
    Image1.SetBounds(12, 11, 149, 193);
    Image1.Center = true;
    Image1.Transparent = true;
    // The picture comes from data built into the program, passed as pointer, size and format name,
    // not from a file.
    Image1.Picture.LoadFromMemory(AboutPictureData(), AboutPictureSize(), "jpeg");

    // Label1 to Label5 get fixed heading captions; the lbl labels beside them at left 304, or
    // below them, get their text in FormCreate.
    DesignLabel(lblProductname, "lblProductname", 176, 14);
    DesignLabel(Label1, "Label1", 176, 35);
    Label1.Caption = "Executable:";
    DesignLabel(lblFilename, "lblFilename", 304, 35);
    DesignLabel(Label2, "Label2", 176, 51);
    Label2.Caption = "Version:";
    DesignLabel(lblVersion, "lblVersion", 304, 51);
    DesignLabel(Label3, "Label3", 176, 68);
    Label3.Caption = "Date/Time:";
    DesignLabel(lblDate, "lblDate", 304, 68);
    DesignLabel(Label4, "Label4", 176, 85);
    Label4.Caption = "Author:";
    DesignLabel(lblAuthor, "lblAuthor", 304, 85);
    DesignLabel(lblDescription, "lblDescription", 176, 116);
    FixLabel(lblDescription, 241, 32, true);
    DesignLabel(Label5, "Label5", 176, 154);
    Label5.Caption = "Latest changes:";
    DesignLabel(lblChanges, "lblChanges", 176, 175);
    FixLabel(lblChanges, 305, 80, true);
    lblChanges.Anchors = akLeft | akTop | akRight;
    DesignLabel(lblComment, "lblComment", 16, 216);
    FixLabel(lblComment, 169, 44, true);
    lblComment.Anchors = akLeft | akTop | akRight;

    Button1.Name = "Button1";
    Button1.Caption = "OK";
    Button1.SetBounds(416, 328, 89, 33);
    Button1.Anchors = akRight | akBottom;
    Button1.OnClick = [this](TObject* s) { Button1Click(s); };

    OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TfrmAbout::FormCreate(TObject*) {
    Caption = "About " + Application->Title;
    const std::string exe = ApplicationExeName();
    TAppVerInfo info(exe);
    const std::string translation = info.GetTranslations();
    lblProductname.Caption = AnsiUpperCase(info.GetProductName(translation));
    lblFilename.Caption = GetExeFileName();
    // When the file time cannot be read, stamp stays 0 and the date label is left empty rather
    // than showing a zero date.
    TDateTime stamp = 0;
    lblDate.Caption = FileDateTime(exe, stamp) ? DateTimeToStr(stamp) : "";
    lblVersion.Caption = info.GetFileVersion(translation);
    lblDescription.Caption = info.GetFileDescription(translation);
    lblAuthor.Caption = info.GetAuthor(translation);
    lblChanges.Caption = info.GetChanges(translation);
    lblComment.Caption = info.GetComments(translation);
    lblCopyright.Caption = info.GetLegalCopyright(translation);
}

void TfrmAbout::Button1Click(TObject*) {
    CloseAboutWindow(*this);
}
