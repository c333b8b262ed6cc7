/*
 * Lays out the About dialog in code and fills its labels from the executable's version information
 * when the form is created; the OK button closes it through a shared handler. The constructor sets
 * only placeholder captions, which are the label names, so OnCreate must run before the captions
 * show real data. The same labels then feed a plain-text version summary, and the version label is
 * also read by other code through the global frmAbout.
 */
#include "AboutNVG.h"

#include <utility>

#include "AppVerInfo.h"
#include "Dialogs.h"
#include "FileUtils.h"
#include "NvgPictures.h"
#include "SharedHandlers.h"
#include "SysInfo.h"
#include "SysUtils.h"

// Stays null until assigned elsewhere, and AboutVersionCaption returns "" while it is null.
TfrmAbout* frmAbout = nullptr;

namespace {

// Leaves AutoSize on, so these labels size themselves to their text.
void WhiteLabel(TLabel& label, int left, int top, const std::string& caption) {
    label.SetLeft(left);
    label.SetTop(top);
    label.Caption = caption;
    label.Font.Name = "MS Sans Serif";
    label.Font.Height = -11;
    label.Font.Color = clWhite;
}

void FixedLabel(TLabel& label, int left, int top, int width, int height) {
    WhiteLabel(label, left, top, "");
    // Explicit bounds with AutoSize off make the label keep its box and wrap text inside it.
    label.SetBounds(left, top, width, height);
    label.AutoSize = false;
    label.WordWrap = true;
}

}  // namespace

TfrmAbout::TfrmAbout(TComponent* owner) : TForm(owner) {
    Name = "frmAbout";
    Caption = "About";
    BorderStyle = TFormBorderStyle::bsDialog;
    // No border icons are shown, so the dialog is closed through the OK button.
    BorderIcons = 0;
    Color = clBlack;
    Position = TPosition::poScreenCenter;
    SetClientWidth(489);
    SetClientHeight(338);

    WhiteLabel(lblCopyright, 232, 268, "lblCopyright");
    lblCopyright.SetBounds(232, 268, 245, 13);
    lblCopyright.AutoSize = false;
    lblCopyright.Alignment = TAlignment::taRightJustify;
    lblCopyright.Anchors = akRight | akBottom;
    Panel1.SetBounds(8, 16, 469, 233);
    Panel1.BevelOuter = TBevelCut::bvLowered;
    Panel1.Color = cl3DDkShadow;
    // Anchored on all four sides, the panel stretches with the form.
    Panel1.Anchors = akLeft | akTop | akRight | akBottom;
    WhiteLabel(lblProductname, 224, 16, "lblProductname");
    WhiteLabel(Label1, 224, 40, "Executable:");
    WhiteLabel(lblFilename, 304, 40, "lblFilename");
    WhiteLabel(Label2, 224, 56, "Version:");
    WhiteLabel(lblVersion, 304, 56, "lblVersion");
    WhiteLabel(Label3, 224, 72, "Date/Time:");
    WhiteLabel(lblDate, 304, 72, "lblDate");
    WhiteLabel(Label4, 224, 88, "Author:");
    WhiteLabel(lblAuthor, 304, 88, "lblAuthor");
    FixedLabel(lblDescription, 224, 112, 217, 49);
    lblDescription.Caption = "lblDescription";
    FixedLabel(lblComment, 224, 160, 229, 65);
    lblComment.Caption = "lblComment";
    lblComment.Anchors = akLeft | akTop | akRight | akBottom;
    Image1.SetBounds(12, 11, 149, 193);
    Image1.Center = true;
    Image1.Transparent = true;
    Image1.Picture = AboutPicture();
    Button1.SetBounds(388, 297, 89, 33);
    Button1.Caption = "OK";
    Button1.Anchors = akRight | akBottom;
    Button1.OnClick = [this](TObject*) { CloseAboutWindow(*this); };

    // The executable name is read when the form is created, not when it is constructed.
    OnCreate = [this](TObject*) { AboutFormCreate(*this, ApplicationExeName()); };
}

void AboutFormCreate(TfrmAbout& about, const std::string& exeFile) {
    about.Caption = "About " + DefaultApplicationTitle(ExtractFileName(exeFile));
    TAppVerInfo info(exeFile);
    // The translation string is read once and passed to each version getter.
    const std::string t = info.GetTranslations();
    about.lblProductname.Caption = info.GetProductName(t);
    about.lblFilename.Caption = ExtractFileName(exeFile);
    TDateTime date;
    // The date stays empty when the file's date cannot be read.
    about.lblDate.Caption = FileDateTime(exeFile, date) ? DateTimeToStr(date) : "";
    about.lblVersion.Caption = info.GetFileVersion(t);
    about.lblDescription.Caption = info.GetFileDescription(t);
    about.lblComment.Caption = info.GetComments(t);
    about.lblCopyright.Caption = info.GetLegalCopyright(t);
    about.lblAuthor.Caption = info.GetAuthor(t);
}

void ShowVersionInfo(TfrmAbout& about) {
    const std::pair<const char*, const TLabel*> lines[] = {
        {"Product:\t", &about.lblProductname}, {"Description:\t", &about.lblDescription},
        {"Executable:\t", &about.lblFilename}, {"Date/Time:\t", &about.lblDate},
        {"Version:\t\t", &about.lblVersion},   {"Copyright:\t", &about.lblCopyright},
        {"Comments:\t", &about.lblComment},    {"Author:\t\t", &about.lblAuthor}};
    std::string text = "Program Version Information:\n";
    // Each line is a newline, then the field name with tabs to align the values, then the label's
    // current caption.
    for (const auto& [name, label] : lines)
        text += "\n" + std::string(name) + label->Caption;
    ShowMessage(text);
}

std::string AboutVersionCaption() {
    // Returns the live label text, so it is the placeholder until the form's OnCreate has run.
    return frmAbout ? frmAbout->lblVersion.Caption : "";
}
