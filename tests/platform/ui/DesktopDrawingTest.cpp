// What the desktop backend holds and draws, on a private Xvfb server: the lines a list shows
// after runs and clears, rows at the item height, texts with "@" in boxes, labels, hints and menus,
// the height of an empty list line, control geometry after a resize, menu separators, captions that
// fit their controls, wrapped message boxes, the file chooser's typed names, a list that grows
// after it was scrolled to its end, and memos laid out again only when what they show changes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#define Screen X11Screen
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_utf8.h>
#undef Screen

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Buttons.h"
#include "CaptionInk.h"
#include "CheckLst.h"
#include "DesktopSession.h"
#include "ExtCtrls.h"
#include "FileDialogs.h"
#include "FileUtils.h"
#include "FltkBackend.h"
#include "FontFallback.h"
#include "Forms.h"
#include "TCheckBox.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMemo.h"

using desktop::Pump;

namespace {

// A log window like the programs' main windows.
struct LogForm {
    TForm form;
    TMainMenu menu{&form};
    TMenuItem mnuFile{&form, &menu.Items()};
    TMenuItem mnuOpen{&form, &mnuFile}, mnuRepeat{&form, &mnuFile}, N1{&form, &mnuFile};
    TMenuItem mnuSave{&form, &mnuFile}, mnuClear{&form, &mnuFile}, N2{&form, &mnuFile};
    TMenuItem mnuShow{&form, &mnuFile};
    TMenuItem mnuHelp{&form, &menu.Items()};
    TMenuItem mnuAbout{&form, &mnuHelp};
    TSpeedButton btnToggle{&form};
    TSpeedButton btnClear{&form};
    TListBox lstLog{&form};
    TCheckBox chkBottom{&form};
    TLabel lblCorner{&form};

    LogForm() {
        form.Caption = "Drawing test";
        form.Menu = &menu;
        form.SetClientWidth(489);
        form.SetClientHeight(443);
        mnuFile.Caption = "File";
        mnuOpen.Caption = "Open";
        mnuRepeat.Caption = "Repeat";
        N1.Caption = "-";
        mnuSave.Caption = "Save log";
        mnuClear.Caption = "Clear";
        N2.Caption = "-";
        mnuShow.Caption = "Show @ once";
        mnuHelp.Caption = "Help";
        mnuAbout.Caption = "About";
        btnToggle.SetBounds(24, 8, 33, 33);
        btnToggle.GroupIndex = 1;
        btnToggle.AllowAllUp = true;
        btnClear.SetBounds(443, 8, 25, 25);
        btnClear.Anchors = akTop | akRight;
        btnClear.Hint = "Repeat archive 'pilot@base.miz'";
        btnClear.ShowHint = true;
        lstLog.SetBounds(24, 48, 445, 314);
        lstLog.Anchors = akLeft | akTop | akRight | akBottom;
        lstLog.Font.Name = "Consolas";
        lstLog.Font.Height = -12;
        lstLog.MultiSelect = true;
        chkBottom.SetBounds(24, 392, 145, 17);
        chkBottom.Anchors = akLeft | akBottom;
        chkBottom.Caption = "  Reduce log output";
        lblCorner.SetBounds(345, 393, 124, 13);
        lblCorner.AutoSize = false;
        lblCorner.Alignment = TAlignment::taRightJustify;
        lblCorner.Anchors = akRight | akBottom;
        lblCorner.Caption = "root@host";
    }
};

class DesktopDrawing : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = desktop::NoFltkServer(); !why.empty()) GTEST_SKIP() << why;
        Application->ResetForTests();
        UseFltkBackend();
    }
    void TearDown() override { Pump(); }

    static Fl_Browser* Browser(const TListBox& list) {
        return static_cast<Fl_Browser*>(FltkWidget(list));
    }
    // Dark pixels inside the list's frame: text drawn there.
    static int Ink(LogForm& f) {
        Fl_Widget* b = FltkWidget(f.lstLog);
        return desktop::DarkPixels(
            desktop::Grab(FltkWindow(f.form), b->x() + 4, b->y() + 4, b->w() - 24, b->h() - 24));
    }
};

// The size the backend gave a label or caption, measured the way FLTK draws it.
int DrawnWidth(Fl_Widget* w, const char* text) {
    fl_font(w->labelfont(), w->labelsize());
    int mw = 0, mh = 0;
    fl_measure(text, mw, mh);
    return mw;
}

}  // namespace

// One run after another, the way both programs fill their logs: cleared first, lines added
// (with the screen brought up to date now and then, as a long run does), the caret set on
// the last line at the end. Each time the browser holds the lines and shows the last one.
TEST_F(DesktopDrawing, ListShowsItsLastLineAfterEveryRunAndClear) {
    LogForm f;
    f.form.Show();
    Pump();
    Fl_Browser* b = Browser(f.lstLog);
    ASSERT_NE(b, nullptr);
    for (int lines : {400, 900, 30, 45, 700}) {
        f.lstLog.Clear();
        for (int i = 0; i < lines; ++i) {
            f.lstLog.Items().Add(i % 7 == 3 ? "" : "run line " + std::to_string(i));
            if (i % 250 == 249) Application->ProcessMessages();
        }
        f.lstLog.SetItemIndex(lines - 1);
        SyncAllForms();
        Pump();
        ASSERT_EQ(b->size(), lines);
        EXPECT_EQ(std::string(b->text(lines)), f.lstLog.Items()[lines - 1]);
        EXPECT_TRUE(b->displayed(lines)) << "after a run of " << lines << " lines";
        EXPECT_GT(Ink(f), 200) << "the list is blank after a run of " << lines << " lines";
    }
    // Lines selected one by one as they come, shown only at the end.
    f.lstLog.Clear();
    for (int i = 0; i < 300; ++i) {
        f.lstLog.Items().Add("selected " + std::to_string(i));
        f.lstLog.SetItemIndex(i);
    }
    SyncAllForms();
    Pump();
    EXPECT_TRUE(b->displayed(300));
    EXPECT_GT(Ink(f), 200);

    // A Clear empties the view and starts it at the top again.
    f.lstLog.Clear();
    SyncAllForms();
    Pump();
    EXPECT_EQ(b->size(), 0);
    EXPECT_EQ(b->position(), 0);
    EXPECT_LT(Ink(f), 20);
    f.lstLog.Items().Add("first line after Clear");
    SyncAllForms();
    Pump();
    EXPECT_TRUE(b->displayed(1));
    EXPECT_GT(Ink(f), 50);
}

TEST_F(DesktopDrawing, EmptyListLineIsAsHighAsATextLine) {
    LogForm f;
    for (int i = 0; i < 100; ++i)
        f.lstLog.Items().Add(i % 2 ? "" : "*** Outch :( ***");
    f.form.Show();
    Pump();
    Fl_Browser* b = Browser(f.lstLog);
    auto top = [&](int line) {
        b->topline(line);
        return b->position();
    };
    int text = top(2) - top(1), empty = top(3) - top(2);
    EXPECT_GE(text, 12);
    EXPECT_EQ(empty, text);
}

// Text lines stand the list's item height apart, whatever the height of its font.
TEST_F(DesktopDrawing, ListRowsStandTheItemHeightApart) {
    for (int itemHeight : {14, 20}) {
        LogForm f;
        f.lstLog.ItemHeight = itemHeight;
        for (int i = 0; i < 40; ++i)
            f.lstLog.Items().Add("Line " + std::to_string(i));
        f.form.Show();
        Pump();
        std::vector<int> pitches = desktop::LinePitches(FltkWindow(f.form), FltkWidget(f.lstLog));
        ASSERT_GE(pitches.size(), 10u) << itemHeight;
        for (int pitch : pitches)
            EXPECT_EQ(pitch, itemHeight);
        f.form.Hide();
        Pump();
    }
}

// Every text that reaches FLTK reads as the control holds it, "@" and all.
TEST_F(DesktopDrawing, TextsWithAtSignShowWhole) {
    LogForm f;
    f.lstLog.Items().Add("@user@host");
    f.form.Show();
    Pump();
    Fl_Widget* label = FltkWidget(f.lblCorner);
    EXPECT_EQ(desktop::Shown(label->label()), "root@host");
    EXPECT_EQ(DrawnWidth(label, label->label()), int(fl_width("root@host")));
    Fl_Widget* button = FltkWidget(f.btnClear);
    ASSERT_NE(button->tooltip(), nullptr);
    EXPECT_EQ(desktop::Shown(button->tooltip()), "Repeat archive 'pilot@base.miz'");
    EXPECT_EQ(DrawnWidth(button, button->tooltip()),
              int(fl_width("Repeat archive 'pilot@base.miz'")));
    auto* bar = static_cast<Fl_Menu_Bar*>(desktop::FindWidget(
        FltkWindow(f.form), [](Fl_Widget* w) { return dynamic_cast<Fl_Menu_Bar*>(w); }));
    ASSERT_NE(bar, nullptr);
    const Fl_Menu_Item* show = bar->find_item("File/Show @@ once");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(desktop::Shown(show->label()), "Show @ once");
    EXPECT_EQ(std::string(Browser(f.lstLog)->text(1)), "@.@user@host");

    // Message boxes and the input box get their texts whole.
    const std::vector<std::string> messages = {
        "Program: TALVORA\nVersion: 2.3.9.317\nUser: root@host\n\nPurpose: analysis.",
        "Log saved to '/home/me/@missions/raid - quenwick.log'.", "@C@1 looks like symbols"};
    for (const std::string& text : messages) {
        std::string seen, button;
        desktop::OnNextDialog inspect([&](Fl_Window* box) {
            Fl_Widget* message = desktop::FindWidget(box, [](Fl_Widget* w) {
                return w->label() && std::string(w->label()).find("@@") != std::string::npos;
            });
            if (message) seen = desktop::Shown(message->label());
            Fl_Widget* ok = desktop::FindLabelled(box, "OK");
            if (ok) button = "OK";
            box->hide();
        });
        ShowMessage(text);
        EXPECT_TRUE(inspect.Seen());
        EXPECT_EQ(seen, text);
        EXPECT_EQ(button, "OK");  // the platform's boxes answer with OK
    }
    std::string prompt;
    desktop::OnNextDialog inspect([&](Fl_Window* box) {
        Fl_Widget* label = desktop::FindWidget(box, [](Fl_Widget* w) {
            return w->label() && std::string(w->label()).find("folder") != std::string::npos;
        });
        if (label) prompt = desktop::Shown(label->label());
        if (Fl_Widget* ok = desktop::FindLabelled(box, "OK")) ok->do_callback();
        if (box->shown()) box->hide();
    });
    EXPECT_EQ(InputBox("Path", "Enter the folder of user@host", "/opt/7z@2"), "/opt/7z@2");
    EXPECT_EQ(prompt, "Enter the folder of user@host");
}

// A box with a path far wider than the screen wraps it: the box and its button stay on the
// screen, and the text, read without the breaks, is the whole path.
TEST_F(DesktopDrawing, LongMessageStaysOnTheScreen) {
    std::string path = "/tmp";
    while (path.size() < 400)
        path += "/a-rather-long-folder-name-without-blanks";
    for (const std::string& text : {"Log saved to '" + path + "'.", "Log saved to " + path}) {
        int right = 0, bottom = 0, buttonRight = 0;
        std::string seen;
        desktop::OnNextDialog inspect([&](Fl_Window* box) {
            right = box->x() + box->w();
            bottom = box->y() + box->h();
            Fl_Widget* message = desktop::FindWidget(box, [](Fl_Widget* w) {
                return w->label() && std::string(w->label()).find("Log saved") == 0;
            });
            if (message) seen = message->label();
            Fl_Widget* ok = desktop::FindLabelled(box, "OK");
            if (ok) buttonRight = box->x() + ok->x() + ok->w();
            box->hide();
        });
        ShowMessage(text);
        ASSERT_TRUE(inspect.Seen());
        EXPECT_LE(right, Fl::w());
        EXPECT_LE(bottom, Fl::h());
        EXPECT_GT(buttonRight, 0);
        EXPECT_LE(buttonRight, Fl::w());
        std::string joined;
        for (char c : seen)
            if (c != '\n') joined += c;
        EXPECT_EQ(joined, text);
    }
}

// After the window grows, every widget stands where the control's anchors put it; a
// control anchored top-left keeps its place and size.
TEST_F(DesktopDrawing, ControlsKeepTheirAnchorsWhenTheWindowGrows) {
    LogForm f;
    f.form.Show();
    Pump();
    Fl_Double_Window* window = FltkWindow(f.form);
    window->size(700, 620);
    Pump();
    window->size(720, 640);
    Pump();
    ASSERT_EQ(f.form.ClientWidth(), 720);
    const int menu = TForm::MenuHeight;
    struct Case {
        TControl* control;
        int x, y, w, h;
    };
    for (const Case& c :
         {Case{&f.btnToggle, 24, 8 + menu, 33, 33}, Case{&f.btnClear, 443 + 231, 8 + menu, 25, 25},
          Case{&f.lstLog, 24, 48 + menu, 445 + 231, 314 + 177},
          Case{&f.chkBottom, 24, 392 + 177 + menu, 145, 17}}) {
        Fl_Widget* w = FltkWidget(*c.control);
        EXPECT_EQ(w->x(), c.x) << c.control->Caption;
        EXPECT_EQ(w->y(), c.y) << c.control->Caption;
        EXPECT_EQ(w->w(), c.w) << c.control->Caption;
        EXPECT_EQ(w->h(), c.h) << c.control->Caption;
    }
    Fl_Widget* corner = FltkWidget(f.lblCorner);
    EXPECT_EQ(corner->x() + corner->w(), 345 + 231 + 124);
}

TEST_F(DesktopDrawing, MenuSeparatorsStandBelowTheItemBeforeThem) {
    LogForm f;
    f.form.Show();
    Pump();
    auto* bar = static_cast<Fl_Menu_Bar*>(desktop::FindWidget(
        FltkWindow(f.form), [](Fl_Widget* w) { return dynamic_cast<Fl_Menu_Bar*>(w); }));
    ASSERT_NE(bar, nullptr);
    struct Case {
        const char* path;
        bool divider;
    };
    for (const Case& c :
         {Case{"File/Open", false}, Case{"File/Repeat", true}, Case{"File/Save log", false},
          Case{"File/Clear", true}, Case{"File/Show @@ once", false}, Case{"Help/About", false}}) {
        const Fl_Menu_Item* item = bar->find_item(c.path);
        ASSERT_NE(item, nullptr) << c.path;
        EXPECT_EQ((item->flags & FL_MENU_DIVIDER) != 0, c.divider) << c.path;
    }
}

// Captions that FLTK's wider fonts would push past their controls are drawn at a size that
// fits, check boxes side by side at one size; a word-wrapped label fits its box. Every caption
// shows whole, the ink of its last glyph included, also where it reaches past the glyph's
// advance, as italics do, and a check box's descenders in a box lower than its font's lines.
TEST_F(DesktopDrawing, CaptionsFitTheirControls) {
    TForm form;
    form.SetClientWidth(400);
    form.SetClientHeight(300);
    TGroupBox modules(&form);
    modules.SetBounds(16, 10, 189, 120);
    modules.Caption = " Modules ";
    TCheckBox hornets(&form, &modules), apaches(&form, &modules), hinds(&form, &modules);
    hornets.SetBounds(15, 24, 150, 17);
    hornets.Caption = "Hornets (F/A-18C Lot 20)";
    apaches.SetBounds(15, 48, 150, 17);
    apaches.Caption = "Apaches (AH-64D BLK.II)";
    hinds.SetBounds(15, 72, 150, 17);
    hinds.Caption = "Hinds (Mi-24P)";
    for (TCheckBox* box : {&hornets, &apaches, &hinds})
        box->Font.Name = "MS Sans Serif";
    // Word-wrapped labels of one text in boxes of two heights: the lower one needs its text
    // more than three pixels smaller, as the taller does with faces that set lines apart.
    const std::vector<int> wrapHeights = {80, 72};
    std::vector<std::unique_ptr<TLabel>> wraps;
    for (size_t i = 0; i < wrapHeights.size(); ++i) {
        auto& changes = *wraps.emplace_back(std::make_unique<TLabel>(&form));
        changes.SetBounds(220 + int(i) * 10, 10 + int(i) * 150, 170, wrapHeights[i]);
        changes.AutoSize = false;
        changes.WordWrap = true;
        changes.Caption =
            "NVG equipment evaluation (released with DCS-2.9.5.55300). \nCorrections due to "
            "'mission' file format changes. \nMap-related additions. \nMinor amendments.";
    }
    TLabel author(&form, &modules);  // sizes itself, near the group's right edge
    author.SetBounds(40, 96, 0, 13);
    author.Caption = "The Mission Tools authors";
    TLabel ops(&form);
    ops.SetBounds(220, 120, 120, 13);
    ops.Font.Style = fsUnderline;
    ops.Font.Color = clBlack;
    ops.Caption = "Night Ops";
    // Labels that size themselves, ending in a letter whose ink stands out past its advance.
    TLabel chief(&form), staff(&form);
    chief.SetBounds(16, 140, 0, 13);
    chief.Caption = "Wing chief";
    staff.SetBounds(100, 170, 90, 13);
    staff.Alignment = TAlignment::taRightJustify;
    staff.Caption = "Air staff";
    for (TLabel* italic : {&chief, &staff})
        italic->Font.Style = fsItalic;
    TCheckBox low(&form);  // lower than its font's lines: the descenders stay whole
    low.SetBounds(16, 200, 180, 15);
    low.Caption = "Reduce log output";
    form.Show();
    Pump();

    int size = FltkWidget(hornets)->labelsize();
    for (TCheckBox* box : {&hornets, &apaches, &hinds})
        EXPECT_EQ(FltkWidget(*box)->labelsize(), size) << box->Caption;
    for (size_t i = 0; i < wraps.size(); ++i) {
        // FLTK wraps a label's text three pixels in from either side.
        Fl_Widget* wrapped = FltkWidget(*wraps[i]);
        fl_font(wrapped->labelfont(), wrapped->labelsize());
        int mw = wrapped->w() - 6, mh = 0;
        fl_measure(wrapped->label(), mw, mh);
        EXPECT_LE(mw, 170 - 6) << wrapHeights[i];
        EXPECT_LE(mh, wrapHeights[i]) << "the last line is lost at size " << wrapped->labelsize();
        EXPECT_GE(wrapped->labelsize(), 8) << wrapHeights[i];
    }
    for (const TControl* c : desktop::CaptionedControls(form))
        EXPECT_EQ(desktop::CaptionCut(*c), "");
    desktop::SavePicture(FltkWindow(form), std::string(BIN_DIR) + "/captions.ppm");

    // The underlined label has a line below its text: a row of ink as wide as the word.
    Fl_Widget* lbl = FltkWidget(ops);
    auto pixels = desktop::Grab(FltkWindow(form), lbl->x(), lbl->y(), lbl->w(), lbl->h());
    int widest = 0;
    for (int y = 0; y < lbl->h(); ++y) {
        int run = 0;
        for (int x = 0; x < lbl->w(); ++x)
            run += desktop::DarkPixels({pixels[size_t(y) * lbl->w() + x]});
        widest = std::max(widest, run);
    }
    EXPECT_GE(widest, DrawnWidth(lbl, "Night Ops") - 2);
}

// A memo shows a line without blanks whole when it fits the memo at the memo's font.
TEST_F(DesktopDrawing, MemoShowsRulerLinesWhole) {
    TForm form;
    form.SetClientWidth(585);
    form.SetClientHeight(401);
    TMemo memo(&form);
    memo.SetBounds(8, 8, 569, 384);
    memo.Font.Name = "Calibri";
    memo.Font.Height = -13;
    memo.ScrollBars = TScrollStyle::ssVertical;
    const std::string ruler(71, '=');
    memo.Lines().Add("IMPORTANT:");
    memo.Lines().Add(ruler);
    memo.Lines().Add(std::string(71, '-'));
    form.Show();
    Pump();
    auto* t = static_cast<Fl_Text_Display*>(FltkWidget(memo));
    // The ruler at the memo's font fits the memo less its scroll bar and margins.
    fl_font(t->textfont(), t->textsize());
    EXPECT_LE(fl_width(ruler.c_str()), t->w() - t->scrollbar_width() - 12);
}

// The widgets are brought in step with the model only where the model changed: a list the
// user scrolled stays where it is, a check list and a memo show the model's lines and marks.
TEST_F(DesktopDrawing, WidgetsFollowOnlyWhatTheModelChanged) {
    LogForm f;
    TCheckListBox checks(&f.form);
    checks.SetBounds(200, 380, 120, 60);
    TMemo memo(&f.form);
    memo.SetBounds(330, 400, 100, 40);
    f.lstLog.Items().Add("@first line");
    for (int i = 1; i < 200; ++i)
        f.lstLog.Items().Add(i == 7 ? std::string("with\0nul", 8) : "line " + std::to_string(i));
    checks.Items().Add("F-14B");
    checks.Items().Add("@A-10C");
    checks.SetChecked(1, true);
    memo.Lines().Add("one");
    f.form.Show();
    Pump();
    Fl_Browser* b = Browser(f.lstLog);
    b->position(600);
    f.lstLog.SetSelected(150, true);
    SyncAllForms();
    SyncAllForms();
    EXPECT_EQ(b->position(), 600);
    EXPECT_EQ(b->size(), 200);
    EXPECT_TRUE(f.lstLog.Selected(150));

    auto* cb = static_cast<Fl_Check_Browser*>(FltkWidget(checks));
    auto* t = static_cast<Fl_Text_Display*>(FltkWidget(memo));
    auto shows = [&] {
        std::string out;
        for (int i = 1; i <= cb->nitems(); ++i)
            out += std::string(cb->text(i)) + (cb->checked(i) ? "+" : "-") + " ";
        char* text = t->buffer()->text();
        out += text;
        std::free(text);
        return out;
    };
    EXPECT_EQ(shows(), "F-14B- @A-10C+ one");
    checks.SetChecked(0, true);
    SyncAllForms();
    EXPECT_EQ(shows(), "F-14B+ @A-10C+ one");
    checks.Items().Add("Su-25T");
    memo.Lines().Add("two");
    SyncAllForms();
    EXPECT_EQ(shows(), "F-14B+ @A-10C+ Su-25T- one\ntwo");
    checks.Items().Clear();  // new names, the marks stay
    for (const char* type : {"F-14B", "@A-10C", "MiG-29S"})
        checks.Items().Add(type);
    SyncAllForms();
    EXPECT_EQ(shows(), "F-14B+ @A-10C+ MiG-29S- one\ntwo");
    checks.Clear();
    memo.Lines().Clear();
    SyncAllForms();
    EXPECT_EQ(shows(), "");
}

// The rows a memo's widget shows now, as it has laid its text out, each without its line end.
std::vector<std::string> WidgetRows(Fl_Text_Display& t) {
    Fl_Text_Buffer& buffer = *t.buffer();
    std::vector<std::string> rows;
    for (int pos = 0; pos < buffer.length();) {
        int next = t.skip_lines(pos, 1, true);
        if (next <= pos) next = buffer.length();
        int end = buffer.byte_at(next - 1) == '\n' ? next - 1 : next;
        char* row = buffer.text_range(pos, end);
        rows.emplace_back(row);
        std::free(row);
        pos = next;
    }
    return rows;
}

// A memo's widget measures its whole text again only when the text, its font, its wrapping or
// its width changed: a sync that finds nothing new has the font layer measure nothing (a long
// text of colour emoji takes long to measure), and after every change it wraps where a new
// widget would.
TEST_F(DesktopDrawing, MemoIsLaidOutAgainOnlyWhenItsTextFontWrapOrWidthChanges) {
    TForm form;
    form.SetClientWidth(420);
    form.SetClientHeight(300);
    TMemo memo(&form);
    memo.SetBounds(8, 8, 404, 284);
    memo.Anchors = akLeft | akTop | akRight | akBottom;
    memo.ScrollBars = TScrollStyle::ssVertical;
    memo.Font.Name = "Consolas";
    memo.Font.Height = -12;
    auto fill = [&](int words) {
        memo.Clear();
        std::string line;
        for (int i = 0; i < words; ++i)
            line += "word" + std::to_string(i) + " \xF0\x9F\x9A\x81\xE6\x97\xA5 ";
        memo.Lines().Add("Tasking:");
        memo.Lines().Add(line);
    };
    fill(60);
    form.Show();
    Pump();
    auto* t = static_cast<Fl_Text_Display*>(FltkWidget(memo));
    ASSERT_NE(t, nullptr);
    // Whether the change and the sync after it have the font layer measure the text; FLTK's
    // widget wraps its text again whenever it is moved or sized, which is its own affair.
    enum class Measured { nothing, text, asFltkChooses };
    struct Case {
        const char* change;
        std::function<void()> make;
        Measured measured;
    };
    const Case cases[] = {
        {"nothing", [] {}, Measured::nothing},
        {"the same lines again", [&] { fill(60); }, Measured::nothing},
        {"a move", [&] { memo.SetBounds(9, 9, 404, 284); }, Measured::asFltkChooses},
        {"another text", [&] { fill(80); }, Measured::text},
        {"word wrap off", [&] { memo.WordWrap = false; }, Measured::text},
        {"word wrap on", [&] { memo.WordWrap = true; }, Measured::text},
        {"a larger font", [&] { memo.Font.Height = -15; }, Measured::text},
        {"a bold font", [&] { memo.Font.Style = fsBold; }, Measured::text},
        {"the window narrowed by the user", [&] { FltkWindow(form)->size(330, 300); },
         Measured::text},
        {"the window widened by the program", [&] { form.SetClientWidth(460); }, Measured::text},
    };
    auto shown = [&] {
        std::vector<std::string> rows;
        const TStringList lines = memo.DisplayedLines();
        for (int i = 0; i < lines.Count(); ++i)
            rows.emplace_back(lines[i]);
        return rows;
    };
    for (const Case& c : cases) {
        // Counted before anything is drawn, which measures the rows shown.
        unsigned long before = TextsMeasured();
        c.make();
        SyncAllForms();
        if (c.measured == Measured::text) {
            EXPECT_GT(TextsMeasured(), before) << c.change;
        } else if (c.measured == Measured::nothing) {
            EXPECT_EQ(TextsMeasured(), before) << c.change;
        }
        Pump();  // drawn, and what the server answers to a new window size handled
        // Synced again and again, four times a second while the window is open.
        before = TextsMeasured();
        for (int i = 0; i < 8; ++i)
            SyncAllForms();
        Fl::check();
        EXPECT_EQ(TextsMeasured(), before) << c.change << ", then nothing";
        EXPECT_EQ(WidgetRows(*t), shown()) << c.change;
    }
    EXPECT_GT(shown().size(), 3u);  // the text wraps
}

// What a test counts or pictures after Pump, or in a box as soon as it is up, is what the server
// has answered, however late it answers: here it is stopped, as on a busy machine, for longer
// than any fixed pump lasts, while a window is widened and while a box opens. Nothing of either
// is left to be drawn later.
TEST_F(DesktopDrawing, PumpAndPicturesWaitForTheServersAnswer) {
    TForm form;
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    TMemo memo(&form);
    memo.SetBounds(8, 8, 284, 184);
    memo.Anchors = akLeft | akTop | akRight | akBottom;
    for (int i = 0; i < 30; ++i)
        memo.Lines().Add("line " + std::to_string(i) + " of a memo that wraps its words");
    form.Show();
    Pump();
    const pid_t server = desktop::Server()->pid;
    auto stopServer = [server] {
        kill(server, SIGSTOP);
        return std::thread([server] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            kill(server, SIGCONT);
        });
    };

    std::thread resume = stopServer();
    FltkWindow(form)->size(500, 200);
    Pump();
    const unsigned long measured = TextsMeasured();
    desktop::Settle();
    resume.join();
    EXPECT_EQ(TextsMeasured(), measured) << "drawn after Pump returned";

    std::vector<std::uint32_t> first, later;
    desktop::OnNextDialog inspect([&](Fl_Window* box) {
        Fl_Widget* message = desktop::FindWidget(box, [](Fl_Widget* w) {
            return w->label() && std::string(w->label()) == "Drawn before it is pictured";
        });
        if (message) {
            first = desktop::Grab(box, message->x(), message->y(), message->w(), message->h());
            Pump();
            later = desktop::Grab(box, message->x(), message->y(), message->w(), message->h());
        }
        box->hide();
    });
    resume = stopServer();
    ShowMessage("Drawn before it is pictured");
    resume.join();
    ASSERT_TRUE(inspect.Seen());
    EXPECT_GT(desktop::DarkPixels(first), 20);
    EXPECT_TRUE(first == later) << "the box was pictured before it was drawn";
}

// A picture kept for people replaces what stands at its name whole: copies of a test program run
// at once keep theirs in the same folder, and a link there is never written through.
TEST_F(DesktopDrawing, PictureReplacesALinkAtItsNameWhole) {
    TForm form;
    form.SetClientWidth(120);
    form.SetClientHeight(80);
    form.Show();
    Pump();
    TempDir dir;
    const std::string mine = dir.Write("mine.txt", "left as it was");
    const std::string picture = dir / "window.ppm";
    ASSERT_EQ(symlink(mine.c_str(), picture.c_str()), 0);
    desktop::SavePicture(FltkWindow(form), picture);
    EXPECT_TRUE(ReadFileBytes(mine) == "left as it was") << "written through the link";
    struct stat st {};
    ASSERT_EQ(lstat(picture.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadFileBytes(picture).substr(0, 14), "P6\n120 80\n255\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              2);  // nothing left beside them
}

// A name typed into the open dialog goes back to the caller whether the file exists or not.
TEST_F(DesktopDrawing, OpenDialogPassesOnATypedNameThatDoesNotExist) {
    TempDir dir((std::filesystem::temp_directory_path() / "ui-open-").string());
    std::string missing = dir / "not-there.miz";
    TOpenDialog dialog;
    dialog.Filter = "DCSW mission file|*.miz";
    dialog.InitialDir = dir.path;
    bool typed = false, refused = false;
    desktop::OnNextDialog inspect([&](Fl_Window* chooser) {
        auto* input = static_cast<Fl_Input*>(desktop::FindWidget(
            chooser, [](Fl_Widget* w) { return dynamic_cast<Fl_File_Input*>(w) != nullptr; }));
        if (!input) return chooser->hide();
        input->value(missing.c_str());
        typed = true;
        // The name is typed and Enter pressed; a refusal comes as an alert box.
        desktop::OnNextDialog alert([&](Fl_Window* box) {
            refused = true;
            box->hide();
        });
        Fl::e_keysym = FL_Enter;
        input->do_callback();
        if (chooser->shown()) chooser->hide();
    });
    bool chosen = dialog.Execute();
    EXPECT_TRUE(typed);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.FileName, missing);
}

// A speed button with a glyph and a caption shows the glyph whole, left of its text, both
// inside the button however low it is: Margin pixels in from the left edge and Spacing
// pixels before the text, or the two centred together when Margin is -1.
TEST_F(DesktopDrawing, SpeedButtonGlyphStandsLeftOfItsCaption) {
    TForm form;
    form.SetClientWidth(300);
    form.SetClientHeight(100);
    TBitmap glyph;  // two cells: a red square, then its disabled look
    glyph.SetSize(32, 16, clWhite);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) {
            glyph.SetPixel(x, y, 0xE00000);
            glyph.SetPixel(16 + x, y, 0x808080);
        }
    TSpeedButton fixed(&form), centred(&form);
    struct Case {
        TSpeedButton* button;
        int left, margin, spacing;
        const char* caption;
    };
    const std::vector<Case> cases = {{&fixed, 16, 7, 7, "Check All"},
                                     {&centred, 160, -1, 4, "Uncheck All"}};
    for (const Case& c : cases) {
        c.button->SetBounds(c.left, 40, 105, 25);
        c.button->Caption = c.caption;
        c.button->Glyph = glyph;
        c.button->NumGlyphs = 2;
        c.button->Margin = c.margin;
        c.button->Spacing = c.spacing;
    }
    form.Show();
    Pump();
    Fl_Window* window = FltkWindow(form);
    for (const Case& c : cases) {
        Fl_Widget* b = FltkWidget(*c.button);
        // Around the button, well above and below it.
        const int gx = b->x() - 4, gy = b->y() - 20, gw = b->w() + 8, gh = b->h() + 40;
        auto pixels = desktop::Grab(window, gx, gy, gw, gh);
        ASSERT_EQ(pixels.size(), size_t(gw) * gh);
        int red = 0, redLeft = 1 << 20, redRight = -1, redTop = 1 << 20, redBottom = -1;
        int textLeft = 1 << 20, textRight = -1, textTop = 1 << 20, textBottom = -1;
        // Text is looked for inside the button's frame, which is dark too.
        const int inX = b->x() + Fl::box_dx(b->box()), inY = b->y() + Fl::box_dy(b->box());
        const int inR = inX + b->w() - Fl::box_dw(b->box()),
                  inB = inY + b->h() - Fl::box_dh(b->box());
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                std::uint32_t p = pixels[size_t(y) * gw + x];
                int X = gx + x, Y = gy + y;
                if ((p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40) {
                    ++red;
                    redLeft = std::min(redLeft, X), redRight = std::max(redRight, X);
                    redTop = std::min(redTop, Y), redBottom = std::max(redBottom, Y);
                } else if (desktop::DarkPixels({p}) && X >= inX && X < inR && Y >= inY && Y < inB) {
                    textLeft = std::min(textLeft, X), textRight = std::max(textRight, X);
                    textTop = std::min(textTop, Y), textBottom = std::max(textBottom, Y);
                }
            }
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(red, 12 * 12);  // the whole glyph
        EXPECT_GE(redTop, b->y());
        EXPECT_LT(redBottom, b->y() + b->h());
        EXPECT_GT(textTop, inY);  // not cut at the top or the bottom
        EXPECT_LT(textBottom, inB - 1);
        ASSERT_GE(textRight, 0);
        int glyphLeft = redLeft - 2, glyphRight = glyphLeft + 16;  // the cell around the square
        EXPECT_GE(textLeft, glyphRight + std::max(c.spacing, 0));
        EXPECT_LE(textLeft, glyphRight + std::max(c.spacing, 0) + 2);
        int inner = b->x() + Fl::box_dx(b->box());
        if (c.margin >= 0) {
            EXPECT_EQ(glyphLeft, inner + c.margin);
        } else {
            int before = glyphLeft - inner,
                after = inner + b->w() - Fl::box_dw(b->box()) - textRight;
            EXPECT_NEAR(before, after, 3);
        }
    }
    desktop::SavePicture(window, std::string(BIN_DIR) + "/speed-buttons.ppm");
}

// A name typed key by key over the folder the open dialog has selected in its name field is
// a name in that folder, not in the program's working folder; a whole path typed there goes
// through the root folder, which the chooser names "", and stays whole.
TEST_F(DesktopDrawing, OpenDialogTakesATypedNameInItsFolder) {
    TempDir dir((std::filesystem::temp_directory_path() / "ui-open-").string());
    for (bool wholePath : {false, true}) {
        SCOPED_TRACE(wholePath ? "whole path" : "name");
        const std::string typed = wholePath ? dir / "raid.miz" : "raid.miz";
        TOpenDialog dialog;
        dialog.Filter = "DCSW mission file|*.miz";
        dialog.InitialDir = dir.path;
        std::string before, selected;
        desktop::OnNextDialog inspect([&](Fl_Window* chooser) {
            auto* input = static_cast<Fl_Input*>(desktop::FindWidget(
                chooser, [](Fl_Widget* w) { return dynamic_cast<Fl_File_Input*>(w) != nullptr; }));
            if (!input) return chooser->hide();
            before = input->value();
            int from = std::min(input->position(), input->mark());
            int to = std::max(input->position(), input->mark());
            selected = before.substr(size_t(from), size_t(to - from));
            input->take_focus();
            // Keys as the server sends them: FLTK hands each to the focused field.
            auto key = [&](int sym, const std::string& text) {
                Fl::e_keysym = sym;
                Fl::e_text = const_cast<char*>(text.c_str());
                Fl::e_length = int(text.size());
                Fl::e_state = 0;
                Fl::handle(FL_KEYBOARD, chooser);
                Fl::check();
            };
            // One key per character, its UTF-8 bytes whole (TMPDIR may hold "ä" or "–"), with
            // the key symbol the server gives it (Unicode past Latin-1 marked 0x1000000).
            for (size_t at = 0; at < typed.size();) {
                int length = 1;
                const unsigned code =
                    fl_utf8decode(typed.data() + at, typed.data() + typed.size(), &length);
                key(int(code < 0x100 ? code : 0x1000000 | code), typed.substr(at, size_t(length)));
                at += size_t(length);
            }
            Pump();
            if (!wholePath)
                desktop::SavePicture(chooser, std::string(BIN_DIR) + "/open-typed-name.ppm");
            key(FL_Enter, "\r");
            if (chooser->shown()) chooser->hide();
        });
        bool chosen = dialog.Execute();
        EXPECT_EQ(selected, before) << "the whole name field is selected at first";
        EXPECT_TRUE(chosen);
        EXPECT_EQ(dialog.FileName, dir / "raid.miz");
    }
}

// An open menu leaves a visible gap between the longest caption and its shortcut.
TEST_F(DesktopDrawing, MenuShortcutsStandApartFromTheirCaptions) {
    LogForm f;
    TMenuItem instructions(&f.form, &f.mnuHelp);
    instructions.Caption = "Instructions";
    instructions.ShortCut = ShortCut('I', ssCtrl | ssAlt);
    f.mnuAbout.ShortCut = ShortCut('A', ssCtrl | ssAlt);
    f.form.Show();
    Pump();
    auto* bar = static_cast<Fl_Menu_Bar*>(desktop::FindWidget(
        FltkWindow(f.form), [](Fl_Widget* w) { return dynamic_cast<Fl_Menu_Bar*>(w); }));
    ASSERT_NE(bar, nullptr);
    int narrowestGap = 1 << 20, rows = 0;
    desktop::OnNextDialog inspect([&](Fl_Window* menu) {
        desktop::SavePicture(menu, std::string(BIN_DIR) + "/help-menu.ppm");
        auto pixels = desktop::Grab(menu, 0, 0, menu->w(), menu->h());
        // Across a row of ink through an item the widest blank run is the one before the
        // shortcut, or wider where the row misses letters; the narrowest over the rows is it.
        for (int y = 0; y < menu->h(); ++y) {
            int first = -1, last = -1, gap = 0, run = 0;
            for (int x = 3; x < menu->w() - 3; ++x) {
                bool ink = desktop::DarkPixels({pixels[size_t(y) * menu->w() + x]}) > 0;
                if (ink) {
                    if (first >= 0) gap = std::max(gap, run);
                    if (first < 0) first = x;
                    last = x;
                    run = 0;
                } else {
                    ++run;
                }
            }
            if (last - first > menu->w() / 2 && gap > 0) {  // not a frame line
                ++rows;
                narrowestGap = std::min(narrowestGap, gap);
            }
        }
        Fl::e_keysym = FL_Escape;
        Fl::e_text = const_cast<char*>("\x1b");
        Fl::e_length = 1;
        Fl::handle(FL_KEYBOARD, menu);
    });
    const Fl_Menu_Item* help = bar->find_item("Help");
    ASSERT_NE(help, nullptr);
    // The items of the menu as the bar pulls them down.
    (help + 1)->popup(20, 40, nullptr, nullptr, bar);
    EXPECT_TRUE(inspect.Seen());
    EXPECT_GT(rows, 3);
    fl_font(bar->textfont(), bar->textsize());
    EXPECT_GE(narrowestGap, int(fl_width("MM"))) << "no room between a caption and its shortcut";
}

// A list scrolled down to its caret line shows that line whole and, whatever its height,
// a whole line at the top as well.
TEST_F(DesktopDrawing, ListScrolledToItsEndShowsAWholeTopLine) {
    for (int height : {100, 107, 113, 121}) {
        LogForm f;
        f.lstLog.SetBounds(24, 48, 445, height);
        f.lstLog.Anchors = akLeft | akTop;
        f.form.Show();
        Pump();
        for (int i = 0; i < 60; ++i)
            f.lstLog.Items().Add(i % 5 == 2 ? "" : "run line " + std::to_string(i));
        f.lstLog.SetItemIndex(59);
        SyncAllForms();
        Pump();
        Fl_Browser* b = Browser(f.lstLog);
        EXPECT_TRUE(b->displayed(60)) << height;
        EXPECT_FALSE(b->displayed(1)) << height;
        int position = b->position();
        if (height == 107)
            desktop::SavePicture(FltkWindow(f.form), std::string(BIN_DIR) + "/list-end.ppm");
        b->topline(2);  // every line is as high as the first
        int lineHeight = b->position();
        ASSERT_GT(lineHeight, 0);
        EXPECT_EQ(position % lineHeight, 0)
            << "the top line is cut in a list " << height << " high";
    }
}

// A list scrolled to its end and then made taller shows lines down to its last one, with
// a whole line at the top; one taller than all its lines shows them from the first.
TEST_F(DesktopDrawing, ListGrownAfterScrollingToItsEndStaysFilled) {
    for (int growth : {31, 150, 290, 600}) {
        LogForm f;
        f.form.Show();
        Pump();
        for (int i = 0; i < 40; ++i)
            f.lstLog.Items().Add("run line " + std::to_string(i));
        SyncAllForms();
        Pump();
        Fl_Browser* b = Browser(f.lstLog);
        b->topline(2);
        const int lineHeight = b->position();
        ASSERT_GT(lineHeight, 0);
        f.lstLog.SetItemIndex(39);
        SyncAllForms();
        Pump();
        ASSERT_GT(b->position(), 0);
        Fl_Double_Window* window = FltkWindow(f.form);
        window->size(window->w(), window->h() + growth);
        Pump();
        ASSERT_EQ(f.lstLog.Height(), 314 + growth);
        // The browser draws a sunken frame when it has no box of its own.
        const int view = b->h() - Fl::box_dh(b->box() ? b->box() : FL_DOWN_BOX);
        const int lines = 40 * lineHeight;
        const int position = b->position();
        EXPECT_TRUE(b->displayed(40)) << growth;
        if (lines <= view) {
            EXPECT_EQ(position, 0) << growth;
        } else {
            EXPECT_EQ(position % lineHeight, 0) << growth;
            EXPECT_GE(position + view, lines) << growth;
            EXPECT_LT(position + view, lines + lineHeight)
                << "blank below the last line, growth " << growth;
        }
    }
}
