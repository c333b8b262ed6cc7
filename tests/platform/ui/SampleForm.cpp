/*
 * Builds the sample form and fills it with one of each common control, then wires their events to
 * a shared log list. The constructor sizes the form first, then lays out and anchors each control,
 * loads a picture it generates itself, and finally attaches the handlers. Most handlers report
 * through AddLog, which appends a line and selects it. SamplePictureJpeg draws an RGB image in
 * memory and compresses it into JPEG bytes with libjpeg.
 */
#include "SampleForm.h"

#include <jpeglib.h>

#include <cmath>
#include <cstdio>

#include "Dialogs.h"
#include "SysUtils.h"

TfrmSample::TfrmSample(TComponent* owner) : TForm(owner) {
    Caption = "Window Layer Sample";
    sglOnlyOne.SetIdentification("WindowLayerSample");
    // The form's size first: controls placed afterwards keep their designed bounds.
    Menu = &mnuMain;
    SetLeft(120);
    SetTop(80);
    SetClientWidth(520);
    SetClientHeight(420);
    Constraints.MinWidth = 420;
    Constraints.MinHeight = 360;
    // Lets the form's OnKeyDown see Ctrl+Alt+L before the focused control takes the key.
    KeyPreview = true;

    mnuFile.Caption = "File";
    mnuOpen.Caption = "Open";
    mnuOpen.ShortCut = ShortCut('O', ssCtrl | ssAlt);
    N1.Caption = "-";
    mnuClear.Caption = "Clear";
    mnuClear.ShortCut = ShortCut('C', ssCtrl | ssAlt);
    mnuExit.Caption = "Exit";

    lblTitle.Caption = "Drop files here, or use File > Open";
    lblTitle.SetBounds(16, 12, 300, 16);

    lstLog.SetBounds(16, 36, 300, 200);
    lstLog.MultiSelect = true;
    lstLog.Anchors = akLeft | akTop | akRight | akBottom;
    lstLog.Font.Name = "Consolas";
    lstLog.Font.Height = -12;

    chkLit.Caption = "LED lit";
    chkLit.SetBounds(332, 36, 120, 17);
    chkLit.Anchors = akTop | akRight;
    chkLit.Hint = "Switch the LED";
    chkLit.ShowHint = true;

    btnToggle.Caption = "Toggle";
    // A group index with AllowAllUp lets this speed button stay down after a click and come up
    // again on the next one.
    btnToggle.GroupIndex = 1;
    btnToggle.AllowAllUp = true;
    btnToggle.SetBounds(332, 64, 80, 25);
    btnToggle.Anchors = akTop | akRight;

    btnAbout.Caption = "About";
    btnAbout.SetBounds(420, 64, 80, 25);
    btnAbout.Anchors = akTop | akRight;

    pnlLeds.BevelOuter = TBevelCut::bvLowered;
    pnlLeds.SetBounds(332, 100, 168, 30);
    pnlLeds.Anchors = akTop | akRight;
    ledState.Caption = "State";
    ledState.SetBounds(8, 6, 150, 17);

    imgPicture.SetBounds(332, 140, 168, 96);
    imgPicture.Anchors = akTop | akRight;
    imgPicture.Center = true;
    // The picture is made in code, so the form needs no image file beside the program.
    std::vector<unsigned char> jpeg = SamplePictureJpeg(160, 90);
    imgPicture.Picture.LoadFromMemory(jpeg.data(), jpeg.size(), "jpeg");

    tabPages.SetBounds(16, 244, 488, 140);
    tabPages.Anchors = akLeft | akRight | akBottom;
    tabOne.Caption = "First page";
    tabTwo.Caption = "Second page";
    memOne.SetBounds(8, 8, 470, 86);
    memOne.Anchors = akLeft | akTop | akRight | akBottom;
    memOne.Lines().Add("A memo on the first page.");
    memOne.Lines().Add("It wraps long lines at its width when word wrap is on, which it is.");
    memTwo.SetBounds(8, 8, 470, 86);
    memTwo.Anchors = akLeft | akTop | akRight | akBottom;
    memTwo.Lines().Add("The second page.");

    barStatus.SimpleText = "Ready";
    dlgOpen.Filter = "Text files|*.txt|All files|*";
    dlgOpen.Title = "Open a file";

    DragAcceptFiles(*this, true);
    // Each dropped path gets its own log line, and the status bar shows the count; for example,
    // two files give "2 file(s) dropped".
    OnDropFiles = [this](TObject*, const std::vector<std::string>& files) {
        for (const std::string& f : files)
            AddLog("Dropped: " + f);
        barStatus.SimpleText = IntToStr(static_cast<long long>(files.size())) + " file(s) dropped";
    };
    mnuOpen.OnClick = [this](TObject*) {
        if (dlgOpen.Execute()) AddLog("Opened: " + dlgOpen.FileName);
    };
    mnuClear.OnClick = [this](TObject*) { lstLog.Clear(); };
    mnuExit.OnClick = [this](TObject*) { Close(); };
    chkLit.OnClick = [this](TObject*) {
        ledState.SetLit(chkLit.Checked());
        AddLog(chkLit.Checked() ? "LED on" : "LED off");
    };
    btnToggle.OnClick = [this](TObject*) {
        AddLog(btnToggle.Down() ? "Toggle down" : "Toggle up");
        ledState.ChangeColor();
    };
    btnAbout.OnClick = [](TObject*) { ShowMessage("Window layer sample.\nA second line."); };
    OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
        if ((shift & ssCtrl) && (shift & ssAlt) && key == 'L') chkLit.SetChecked(!chkLit.Checked());
    };
}

void TfrmSample::AddLog(const std::string& line) {
    lstLog.Items().Add(line);
    // Selecting the last index keeps the newest line selected. After Add the count is at least
    // one, so the index is never negative.
    lstLog.SetItemIndex(lstLog.Items().Count() - 1);
}

// Fills a tightly packed RGB buffer of width*height*3 bytes and compresses it at quality 90.
std::vector<unsigned char> SamplePictureJpeg(int width, int height) {
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
            // For 160x90 the disc has radius 30 around (80,45). Pixel (0,0) lies about 91.8 away,
            // so it takes the gradient colour.
            double d = std::hypot(x - width / 2.0, y - height / 2.0);
            bool disc = d < height / 3.0;
            // The gradient uses integer division. At x=159 of 160, red is 40 + 23850/160 = 40 +
            // 149 = 189.
            p[0] = static_cast<unsigned char>(disc ? 250 : 40 + 150 * x / width);
            p[1] = static_cast<unsigned char>(disc ? 200 : 60 + 120 * y / height);
            p[2] = static_cast<unsigned char>(disc ? 40 : 160);
        }
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest has libjpeg allocate and grow the output buffer. out and size are valid only
    // once jpeg_finish_compress returns.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // next_scanline advances by one row per write, and each row starts width*3 bytes after the
        // previous one.
        JSAMPROW row = &rgb[size_t(info.next_scanline) * width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied into the vector before the buffer is released. The buffer came from
    // libjpeg's allocation, so free releases it.
    std::vector<unsigned char> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}
