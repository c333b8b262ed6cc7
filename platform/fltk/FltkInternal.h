// What the parts of the desktop backend share: conversions of colours, fonts and texts, the
// per-control record, and the widget families each part builds and keeps in step.
#pragma once

// The X11 headers that FLTK pulls in name a type Screen, which is the screen object here.
#define Screen X11Screen
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#undef Screen

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FltkBackend.h"
#include "Forms.h"
#include "TListBox.h"
#include "TMemo.h"

class TCheckListBox;

// Makes the text faces that ToFlFont hands out known to FLTK.
void RegisterFonts();
Fl_Color ToFl(TColor color);
Fl_Font ToFlFont(const TFont& font);
// FLTK reads "@" in a label as the start of a symbol; the result shows the text as it is.
std::string LabelText(const std::string& text);
// How far right of where it starts a label (as FLTK holds it) reaches when drawn in the current
// font: to the end of its widest line, or further where a glyph's ink stands out past the end
// of its line (a letter of some faces reaches a pixel past its advance).
int DrawnWidth(const std::string& label);
// Whether the first line of a label, centred by FLTK in a box h pixels high in the current
// font, keeps its ink inside the box with a clear row below (a descender of some faces reaches
// below the line FLTK makes room for).
bool FitsHeight(const std::string& label, int h);
TShiftState ShiftFromFl(int state);

// The largest size from size down to minSize at which fits(size) holds; minSize when none.
int FittingSize(int size, int minSize, const std::function<bool(int)>& fits);

// One control and the widget that shows it, with what the widget cannot tell: the model's
// requests it has answered and the pictures it was last given.
struct Rec {
    TControl* control = nullptr;
    Fl_Widget* widget = nullptr;
    unsigned scrollRequests = 0;
    unsigned paintRequests = 0;
    std::vector<std::uint32_t> glyph;
    int margin = 0, spacing = 0;  // where a speed button's glyph and caption were drawn
    std::vector<unsigned char> picture;
    std::unique_ptr<Fl_Image> image;
    std::unique_ptr<Fl_Image> disabledImage;
    std::unique_ptr<Fl_Text_Buffer> buffer;
    // What a memo's widget was last given: each change of text, face, size or wrapping makes
    // FLTK measure the whole text again, which a text of colour emoji makes slow.
    struct MemoLook {
        Fl_Font font = -1;
        int size = 0;
        bool wrap = false;
        bool operator==(const MemoLook&) const = default;
    };
    MemoLook memoLook;
    std::string memoText;
    // A label's text as last measured, at that face and size: measured again only when one
    // of them changes, so an open window measures nothing while nothing in it changes.
    struct Measured {
        std::string label;
        Fl_Font font = -1;
        int size = 0;
        int drawn = 0, height = 0, lineHeight = 0;
    };
    Measured measured;
};

// The form whose shown window is the X11 window xid; nullptr for the program's other
// windows (its boxes) and for those of other programs.
TForm* FltkFormOf(unsigned long xid);

// Lists and memos.
Fl_Browser* NewListWidget(int x, int y, int w, int h, const TListBox& list);
void SyncListBox(Rec& r, TListBox& list);
void SyncCheckListBox(Rec& r, TCheckListBox& list);
Fl_Text_Display* NewMemoWidget(Rec& r, int x, int y, int w, int h);
// Hands the memo's text, font and wrapping to its widget where they changed since the last
// time, and nothing when none did.
void SyncMemo(Rec& r, TMemo& memo);
// The rows a memo's widget shows at the memo's size, each without its line end.
std::vector<std::string> MemoRows(const TMemo& memo);

// Menus: the bar shows the model's items; signature keeps what it shows now.
void SyncMenuBar(Fl_Menu_Bar& bar, TMainMenu& menu, std::string& signature);

// Message boxes, the input box and the file chooser.
void InstallDialogHooks();
// The text as the message box shows it: lines wider than maxWidth at the box's font are
// broken (between words where there are any) so the box stays on the screen.
std::string WrapForMessageBox(const std::string& text, int maxWidth);

// A drop's names wait for the form's handler, which runs once the drop's source has heard
// whether the drop starts a run (see TForm::TakesDrop); a further drop while one waits beeps
// and is refused. ForgetDrop refuses a destroyed form's.
void ForgetDrop(const TForm& form);
// The form's run has ended: a drop still waiting for its handler is refused now, and so is
// what drag sources sent to it meanwhile.
void FenceDrops(TForm& form);
// Drags over the program's windows while a box is open, or over a form that takes files while
// its run is under way, are answered "no", and one that ends there beeps: as they come, and at
// AnswerRefusedDrags, which a run that lets no event through calls on its way (it runs while
// a program is awaited).
void InstallDragAnswers();
void AnswerRefusedDrags();
// How many refused drags are remembered, to be taken up when their window takes drags again:
// at most one per window, the last one over it until it leaves, drops or its source is gone
// (for tests).
size_t RefusedDragsHeld();

// Clicks (of any button but the wheel's) and key presses given to the forms' windows
// while a form's run is under way start nothing: each is taken out of the queue with its
// release and beeps (a modifier key alone does not), as FLTK reads it, at FenceRunInput, which
// a run that lets no event through calls on its way, and at FenceInputAfterRun, once the run
// has ended, for all that came before.
void InstallInputFence();
void FenceRunInput();
void FenceInputAfterRun();

// Covers a form's client area and takes file drops; every other event passes to the
// widgets below it.
struct DropTarget : Fl_Box {
    DropTarget(int x, int y, int w, int h, TForm& f) : Fl_Box(x, y, w, h), form(f) {}
    TForm& form;
    int handle(int e) override;
};
