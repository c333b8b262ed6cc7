// Talvora's real windows on a private Xvfb server: controls keep their anchors and the log
// stays filled when the main window grows, the log's rows stand its item height apart, the
// About window's texts stay inside their labels and its date shows in the user's format, the
// instructions show their rulers whole, the About message reaches its box whole, the main
// window takes no key while About is up, after runs the log shows its last line and the
// descriptions their start, a new run highlights no line of the one before, a run shows its
// nine controls disabled with grey pictures, a refused run shows no earlier titles, the title
// lines keep one size, titles and tabs take the memos' font, the saved descriptions break where
// the memo wraps, the descriptions are laid out again only when they change, a drop from
// another client's drag source is confirmed to it before the run, a drag onto the window while a
// box is up (a wrong drop's, About, the Open box, whose name field keeps what was typed) or
// during a run is refused (the source hears "no", the release beeps, nothing starts), clicks and
// keys given to the windows during a run (while it awaits 7-Zip, during its scan, as it ends,
// while its box is up) only beep and start nothing, then or after, the real program's windows
// carry its name as their class, names in CJK and right-to-left scripts and with combining
// marks draw as they read, the log keeps its columns under other locales, and start-up shows
// the 7-Zip it found, or the one it cannot run and why, as a run then does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveIntake.h"
#include "FileUtils.h"
#include "FrmAbout.h"
#include "FrmInstructions.h"
#include "FrmMainMizCont.h"
#include "FrmMizDescr.h"
#include "Glyphs.h"
#include "LocaleSupport.h"
#include "RefusedDrops.h"
#include "SevenZipSettings.h"
#include "SharedHandlers.h"
#include "ShellTestSupport.h"
#include "TalvoraIni.h"

// FLTK last: the X11 headers under it define names the windows use.
#define Screen X11Screen
#include <FL/Fl_Browser.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_utf8.h>
#undef Screen

#include "CaptionInk.h"
#include "DesktopSession.h"
#include "FltkBackend.h"
#include "FontFallback.h"
#include "IdleWindows.h"
#include "UserCommands.h"

using desktop::Pump;

namespace {

class TalvoraDesktop : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = desktop::NoFltkServer(); !why.empty()) GTEST_SKIP() << why;
        SetTalvoraIniPath(folder.path() + "talvora.ini");
        Application->ResetForTests();
        UseFltkBackend();
        CreateTalvoraForms();
        frmMainMizCont->Show();
        Pump();
    }
    void TearDown() override {
        Application->DestroyForms();
        Pump();
        SetTalvoraIniPath("");
    }
    // An archive of the sample mission and its dictionary, at name in the folder.
    std::string MissionArchive(const std::string& name) {
        const std::string path = folder.path() + name;
        MakeArchive(path, {{"mission", FixtureText("mission.txt")},
                           {"l10n/DEFAULT/dictionary", FixtureText("dictionary.txt")}});
        return path;
    }
    TempFolder folder;
};

// The size a label was drawn at, wrapped where FLTK wraps it: three pixels in from either side.
void Measure(Fl_Widget* w, int& mw, int& mh) {
    fl_font(w->labelfont(), w->labelsize());
    mw = w->w() - 6;
    mh = 0;
    fl_measure(w->label(), mw, mh);
}

// A private-use character that no font has: drawn as the face's box for a missing glyph.
const std::string kNoGlyph = "\U0010FFFD";

// The text, then the same with each character of word a box, then word backwards: a word
// drawn as boxes looks the same in all three.
std::vector<std::string> WithWordAsBoxes(const std::string& word, const std::string& rest) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < word.size();) {
        size_t len = 1;
        while (i + len < word.size() && (word[i + len] & 0xC0) == 0x80)
            ++len;
        chars.insert(chars.begin(), word.substr(i, len));
        i += len;
    }
    std::string boxes, backwards;
    for (const std::string& ch : chars)
        boxes += kNoGlyph, backwards += ch;
    return {word + rest, boxes + rest, backwards + rest};
}

// Whether the word drew as its letters: drawn at all, and unlike boxes and unlike itself
// backwards.
void ExpectLetters(const std::string& where, const std::vector<std::vector<std::uint32_t>>& px) {
    ASSERT_EQ(px.size(), 3u) << where;
    EXPECT_GT(desktop::DarkPixels(px[0]), 20) << where;
    EXPECT_NE(px[0], px[1]) << where << ": drawn as boxes";
    EXPECT_NE(px[0], px[2]) << where << ": its characters look alike";
}

// The distance from the first column with ink to the last, and one.
int InkWidth(const std::vector<std::uint32_t>& px, int w) {
    int left = w, right = -1;
    for (size_t i = 0; i < px.size(); ++i)
        if (desktop::DarkPixels({px[i]})) {
            left = std::min(left, int(i % size_t(w)));
            right = std::max(right, int(i % size_t(w)));
        }
    return right - left + 1;
}

// What a text looks like in the log, the status bar, a message box and the description memo.
struct Drawings {
    std::vector<std::uint32_t> log, bar, box, memo;
};

// The text drawn in each place; with a picture name, pictures of the windows are saved.
Drawings DrawEverywhere(const std::string& text, const std::string& picture = "") {
    TfrmMainMizCont& m = *frmMainMizCont;
    Fl_Double_Window* window = FltkWindow(m);
    auto* log = static_cast<Fl_Browser*>(FltkWidget(m.lstAnalysis));
    Fl_Widget* bar = FltkWidget(m.barStatus);
    Drawings d;
    if (!log || !bar) {
        ADD_FAILURE() << "no log or status bar";
        return d;
    }
    m.lstAnalysis.Clear();
    m.lstAnalysis.Items().Add(text);
    m.barStatus.SimpleText = text;
    Pump();
    d.log =
        desktop::Grab(window, log->x() + 2, log->y() + 2, log->w() - 20, m.lstAnalysis.ItemHeight);
    d.bar = desktop::Grab(window, bar->x() + 2, bar->y() + 2, bar->w() - 4, bar->h() - 4);
    if (!picture.empty()) {
        desktop::SavePicture(window, std::string(BIN_DIR) + "/" + picture + ".ppm");
        // What the status bar measures is what it draws, but for the glyphs' side bearings.
        fl_font(bar->labelfont(), bar->labelsize());
        EXPECT_NEAR(InkWidth(d.bar, bar->w() - 4), fl_width(text.c_str()), 4) << picture;
    }
    desktop::OnNextDialog inspect([&](Fl_Window* box) {
        Fl_Widget* message = desktop::FindWidget(
            box, [&](Fl_Widget* w) { return w->label() && desktop::Shown(w->label()) == text; });
        if (!picture.empty())
            desktop::SavePicture(box, std::string(BIN_DIR) + "/" + picture + "-box.ppm");
        if (message)
            d.box = desktop::Grab(box, message->x(), message->y(), message->w(), message->h());
        box->hide();
    });
    ShowMessage(text);
    // The description window stands over the main window.
    frmMizDescr->Show();
    Pump();
    auto* memo = static_cast<Fl_Text_Display*>(FltkWidget(frmMizDescr->memMission));
    if (memo) {
        frmMizDescr->memMission.Clear();
        frmMizDescr->memMission.Lines().Add(text);
        Pump();
        d.memo = desktop::Grab(FltkWindow(*frmMizDescr), memo->x() + 2, memo->y() + 2,
                               memo->w() - 20, 20);
        if (!picture.empty())
            desktop::SavePicture(FltkWindow(*frmMizDescr),
                                 std::string(BIN_DIR) + "/" + picture + "-description.ppm");
    }
    frmMizDescr->Hide();
    return d;
}

// The word drawn in the log, the status bar, a message box and the description memo; the
// pictures are named after picture.
void ExpectLettersEverywhere(const std::string& word, const std::string& rest,
                             const std::string& picture) {
    std::vector<std::vector<std::uint32_t>> inLog, inBar, inBox, inMemo;
    for (const std::string& text : WithWordAsBoxes(word, rest)) {
        Drawings d = DrawEverywhere(text, inLog.empty() ? picture : "");
        inLog.push_back(d.log);
        inBar.push_back(d.bar);
        inBox.push_back(d.box);
        inMemo.push_back(d.memo);
    }
    ExpectLetters("log", inLog);
    ExpectLetters("status bar", inBar);
    ExpectLetters("message box", inBox);
    ExpectLetters("description", inMemo);
}

// Why a test that needs a font with CJK characters cannot run: "" when the machine has one.
std::string NoCjkFont() {
    if (SomeFontHas(0x65E5)) return "";
    return "no font on this machine has CJK characters (scripts/setup.sh installs "
           "fonts-wqy-microhei)";
}

}  // namespace

// The grown main window keeps its controls where their anchors put them, and every caption of
// it and of the description window shows whole.
TEST_F(TalvoraDesktop, MainWindowControlsKeepTheirAnchorsWhenItGrows) {
    TfrmMainMizCont& m = *frmMainMizCont;
    for (int i = 0; i < 120; ++i)
        m.lstAnalysis.Items().Add("analysis line " + std::to_string(i));
    m.lstAnalysis.SetItemIndex(119);  // scrolled to its end, as after a run
    Pump();
    Fl_Double_Window* window = FltkWindow(m);
    window->size(window->w() + 200, window->h() + 150);
    Pump();
    ASSERT_EQ(m.ClientWidth(), 489 + 200);
    const int menu = TForm::MenuHeight;
    struct Case {
        TControl* control;
        int x, y, w, h;
    };
    for (const Case& c : {Case{&m.btnShowDescr, 24, 8 + menu, 33, 33},
                          Case{&m.btnClear, 443 + 200, 8 + menu, 25, 25},
                          Case{&m.lstAnalysis, 24, 48 + menu, 445 + 200, 314 + 150},
                          Case{&m.chkReduceSpam, 24, 369 + 150 + menu, 145, 17}}) {
        Fl_Widget* w = FltkWidget(*c.control);
        ASSERT_NE(w, nullptr) << c.control->Name;
        EXPECT_EQ(w->x(), c.x) << c.control->Name;
        EXPECT_EQ(w->y(), c.y) << c.control->Name;
        EXPECT_EQ(w->w(), c.w) << c.control->Name;
        EXPECT_EQ(w->h(), c.h) << c.control->Name;
    }
    // The grown log shows lines down to its last one, none of it left blank below.
    auto* log = static_cast<Fl_Browser*>(FltkWidget(m.lstAnalysis));
    EXPECT_TRUE(log->displayed(120));
    EXPECT_GT(desktop::InkAboveBottom(window, log), 50);
    desktop::SavePicture(window, std::string(BIN_DIR) + "/talvora-grown.ppm");
    for (TForm* form : {static_cast<TForm*>(frmMainMizCont), static_cast<TForm*>(frmMizDescr)}) {
        form->Show();
        Pump();
        for (const TControl* c : desktop::CaptionedControls(*form))
            EXPECT_EQ(desktop::CaptionCut(*c), "") << form->Name;
    }
}

// Every text of the About window shows whole: its last line and its last glyph's ink inside
// its label, as its label and the panel draw them.
TEST_F(TalvoraDesktop, AboutWindowTextsStayInsideTheirLabels) {
    frmAbout->Show();
    Pump();
    for (TLabel* label : {&frmAbout->lblChanges, &frmAbout->lblDescription}) {
        Fl_Widget* w = FltkWidget(*label);
        int mw = 0, mh = 0;
        Measure(w, mw, mh);
        EXPECT_LE(mw, label->Width() - 6) << label->Name;
        EXPECT_LE(mh, label->Height()) << label->Name;
    }
    Fl_Widget* copyright = FltkWidget(frmAbout->lblCopyright);
    int mw = 0, mh = 0;
    fl_font(copyright->labelfont(), copyright->labelsize());
    fl_measure(copyright->label(), mw, mh);
    EXPECT_LE(mw, 245);
    // Nothing is drawn between the panel and the copyright line (white text on black).
    Fl_Double_Window* window = FltkWindow(*frmAbout);
    std::vector<std::uint32_t> gap = desktop::Grab(window, 176, 16 + 265 + 2, 320, 10);
    int light = 0;
    for (std::uint32_t p : gap)
        light += ((p >> 16) & 0xFF) > 128;
    EXPECT_EQ(light, 0);
    desktop::SavePicture(window, std::string(BIN_DIR) + "/talvora-about.ppm");
    for (const TControl* c : desktop::CaptionedControls(*frmAbout))
        EXPECT_EQ(desktop::CaptionCut(*c), "");
    frmAbout->Hide();
}

// The executable's date shows as the C library writes the user's date and time, whole on the
// panel, its last glyph's ink included, under a German locale and under the 12-hour one with
// the longest time.
TEST_F(TalvoraDesktop, AboutWindowShowsTheDateInTheUsersFormat) {
    BuiltLocales built({"de_DE.UTF-8", "en_US.UTF-8"});
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    for (const char* name : {"de_DE.UTF-8", "en_US.UTF-8"}) {
        UserLocale user(name);
        const std::string expected = FileDateInLocale(ApplicationExeName(), name);
        frmAbout->FormCreate(frmAbout);
        frmAbout->Show();
        Pump();
        Fl_Widget* date = FltkWidget(frmAbout->lblDate);
        EXPECT_EQ(std::string(date->label()), expected) << name;
        int mw = 0, mh = 0;
        fl_font(date->labelfont(), date->labelsize());
        fl_measure(date->label(), mw, mh);
        Fl_Widget* panel = FltkWidget(frmAbout->Panel1);
        EXPECT_LE(date->x() + mw, panel->x() + panel->w()) << name;
        EXPECT_EQ(desktop::CaptionCut(frmAbout->lblDate), "") << name;
        desktop::SavePicture(FltkWindow(*frmAbout),
                             std::string(BIN_DIR) + "/talvora-about-" + name + ".ppm");
        frmAbout->Hide();
    }
}

TEST_F(TalvoraDesktop, InstructionsShowTheirRulersWhole) {
    frmInstructions->Show();
    Pump();
    auto* t = static_cast<Fl_Text_Display*>(FltkWidget(frmInstructions->lstInstructions));
    ASSERT_NE(t, nullptr);
    fl_font(t->textfont(), t->textsize());
    int rulers = 0;
    const TStringList& lines = frmInstructions->lstInstructions.Lines();
    for (int i = 0; i < lines.Count(); ++i)
        if (std::string line(lines[i]); line.size() == 71 && line.find(' ') == std::string::npos) {
            ++rulers;
            EXPECT_LE(fl_width(line.c_str()), t->w() - t->scrollbar_width() - 12) << i;
        }
    EXPECT_EQ(rulers, 3);
    desktop::SavePicture(FltkWindow(*frmInstructions),
                         std::string(BIN_DIR) + "/talvora-instructions.ppm");
    frmInstructions->Hide();
}

TEST_F(TalvoraDesktop, AboutMessageReachesItsBoxWhole) {
    const std::string expected = frmMainMizCont->AboutMessage();
    ASSERT_NE(expected.find('@'), std::string::npos);
    EXPECT_EQ(desktop::DialogTextAfter([&] { frmMainMizCont->UserKeyDown('A', ssCtrl | ssAlt); },
                                       "Program:"),
              expected);
}

TEST_F(TalvoraDesktop, LogRowsStandTheirItemHeightApart) {
    TfrmMainMizCont& m = *frmMainMizCont;
    m.lstAnalysis.Clear();  // the 7-Zip search's lines start with other letters
    for (int i = 0; i < 60; ++i)
        m.lstAnalysis.Items().Add("Line " + std::to_string(i));
    Pump();
    Fl_Widget* log = FltkWidget(m.lstAnalysis);
    std::vector<int> pitches = desktop::LinePitches(FltkWindow(m), log);
    ASSERT_GE(pitches.size(), 15u);
    for (int pitch : pitches)
        EXPECT_EQ(pitch, 14);
    desktop::SavePicture(FltkWindow(m), std::string(BIN_DIR) + "/talvora-rows.ppm");
}

// Start-up shows in the log the 7-Zip it found, or the one it cannot run and the system's
// reason, with no invitation to drop an archive.
TEST_F(TalvoraDesktop, StartUpLogNamesTheSevenZipOrWhyItCannotRun) {
    ExpectStartUpLogs(
        folder.path(), "talvora",
        [&] {
            Application->ResetForTests();
            UseFltkBackend();
            CreateTalvoraForms();
            TfrmMainMizCont& m = *frmMainMizCont;
            m.Show();
            desktop::Pump();
            return StartedLog{FltkWindow(m), static_cast<Fl_Browser*>(FltkWidget(m.lstAnalysis)),
                              m.lstAnalysis.ItemHeight};
        },
        [&] { frmMainMizCont->UserDropFiles({MissionArchive("start.miz")}); },
        "Error CreateProcess : Could not start 7-Zip extract :(");
}

// While the About window or the About message is up, keys sent to the main window do
// nothing: Ctrl+Alt+O opens no file chooser and Ctrl+Alt+I no instructions. With it closed
// they work again.
TEST_F(TalvoraDesktop, MainWindowTakesNoKeyWhileAboutIsUp) {
    TfrmMainMizCont& m = *frmMainMizCont;
    CapturedOpenChooser chooser;
    Fl_Window* window = FltkWindow(m);
    auto press = [&](char key) {  // as the server hands a key to the main window
        Fl::e_keysym = key;
        Fl::e_state = FL_CTRL | FL_ALT;
        Fl::handle(FL_KEYBOARD, window);
    };
    struct Case {
        const char* about;
        std::function<void()> show;
    } cases[] = {
        {"window", [&] { m.lblVarnom.UserClick(); }},
        {"message", [&] { m.mnuAbout.UserClick(); }},
    };
    for (const Case& c : cases) {
        chooser.opened = 0;
        bool instructions = false;
        desktop::OnNextDialog meanwhile([&](Fl_Window* about) {
            // Shown against the rule, the instructions would wait modally: close them again.
            desktop::OnNextDialog closeInstructions([&](Fl_Window* shown) {
                instructions = true;
                shown->hide();
            });
            press('o');
            press('i');
            Pump();
            about->hide();
        });
        c.show();
        Pump();
        ASSERT_TRUE(meanwhile.Seen()) << c.about;
        EXPECT_EQ(chooser.opened, 0) << c.about;
        EXPECT_FALSE(instructions) << c.about;
        press('o');
        Pump();
        EXPECT_EQ(chooser.opened, 1) << c.about;
    }
}

// Runs one after another: the log shows its last line, the description memo its first.
TEST_F(TalvoraDesktop, LogAndDescriptionsShowEachRun) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.chkReduceSpam.SetChecked(false);
    m.app.sevenZipExe = "/usr/bin/7z";
    std::string longBriefing = "Briefing line 1";
    for (int i = 2; i <= 60; ++i)
        longBriefing += "\\\nBriefing line " + std::to_string(i);
    std::string dictionary = FixtureText("dictionary.txt");
    std::string shortText =
        "Two Vipers leave Senaki for a short patrol.\\\nLand at Kobuleti when done.";
    std::string longDictionary = dictionary;
    longDictionary.replace(longDictionary.find(shortText), shortText.size(), longBriefing);
    const std::string first = folder.path() + "long.miz", second = folder.path() + "short.miz";
    MakeArchive(first, {{"mission", FixtureText("mission.txt")},
                        {"l10n/DEFAULT/dictionary", longDictionary}});
    MakeArchive(second,
                {{"mission", FixtureText("mission.txt")}, {"l10n/DEFAULT/dictionary", dictionary}});
    m.btnShowDescr.UserClick();
    Pump();
    auto* log = static_cast<Fl_Browser*>(FltkWidget(m.lstAnalysis));
    auto* memo = static_cast<Fl_Text_Display*>(FltkWidget(frmMizDescr->memMission));
    ASSERT_NE(log, nullptr);
    ASSERT_NE(memo, nullptr);
    int x = 0, y = 0;
    for (const std::string& archive : {first, second, first}) {
        memo->scroll(40, 0);  // the user reads on in the last briefing
        m.UserDropFiles({archive});
        Pump();
        int lines = m.lstAnalysis.Items().Count();
        ASSERT_GT(lines, 30) << archive;
        ASSERT_EQ(log->size(), lines);
        EXPECT_TRUE(log->displayed(lines)) << archive;
        EXPECT_FALSE(log->displayed(1)) << archive;
        ASSERT_GT(frmMizDescr->memMission.Lines().Count(), 1) << archive;
        EXPECT_NE(memo->position_to_xy(0, &x, &y), 0) << "the briefing does not show its start";
    }
    desktop::SavePicture(FltkWindow(*frmMizDescr), std::string(BIN_DIR) + "/talvora-descr.ppm");
    m.btnShowDescr.UserClick();  // the descriptions window stood over the log
    Pump();
    EXPECT_GT(desktop::DarkPixels(desktop::Grab(FltkWindow(m), log->x() + 4, log->y() + 4,
                                                log->w() - 24, log->h() - 24)),
              300);
    desktop::SavePicture(FltkWindow(m), std::string(BIN_DIR) + "/talvora-run.ppm");
    m.btnClear.UserClick();
    Pump();
    EXPECT_EQ(log->size(), 0);
    EXPECT_EQ(log->position(), 0);
}

// A line the user selected after one run is not highlighted in the next run's log, though
// that log begins with the same lines.
TEST_F(TalvoraDesktop, NewRunHighlightsNoLineOfTheRunBefore) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    const std::string archive = MissionArchive("again.miz");
    desktop::ExpectNoHighlightAfterARunAgain(m.lstAnalysis,
                                             static_cast<Fl_Browser*>(FltkWidget(m.lstAnalysis)),
                                             [&] { m.UserDropFiles({archive}); });
}

// During a run the nine controls show disabled (Exit among the menu items) and the buttons
// their grey pictures, the whole shape of each; after the run all are usable again.
TEST_F(TalvoraDesktop, RunShowsItsNineControlsDisabled) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    m.chkReduceSpam.SetChecked(false);  // chkAirbaseInfo shows
    const std::string archive = MissionArchive("good.miz");
    Pump();
    Fl_Double_Window* window = FltkWindow(m);
    auto* bar = static_cast<Fl_Menu_Bar*>(desktop::FindWidget(
        window, [](Fl_Widget* w) { return dynamic_cast<Fl_Menu_Bar*>(w) != nullptr; }));
    ASSERT_NE(bar, nullptr);
    TControl* const nine[] = {&m.btnClear,      &m.btnSave,        &m.btnOpen,    &m.btnRepeat,
                              &m.chkReduceSpam, &m.chkAirbaseInfo, &m.chkShowAll, &m.lblVarnom};
    auto usable = [&] {
        std::vector<std::string> names;
        for (TControl* c : nine)
            if (FltkWidget(*c)->active()) names.push_back(c->Name);
        const Fl_Menu_Item* exit = bar->find_item("Exit");
        if (exit && exit->active()) names.push_back("mnuExit");
        return names;
    };
    // The grey of the disabled picture, counted where the Clear button stands.
    auto grey = [&] {
        Fl_Widget* b = FltkWidget(m.btnClear);
        int n = 0;
        for (std::uint32_t p : desktop::Grab(window, b->x(), b->y(), b->w(), b->h()))
            n += p == clGray;
        return n;
    };
    const TBitmap glyph = MakeGlyph(GlyphKind::Clear, 18);
    int shape = 0;
    for (int y = 0; y < glyph.Height; ++y)
        for (int x = glyph.Width / 2; x < glyph.Width; ++x)
            shape += glyph.Pixel(x, y) != ColorToRGB(glyph.TransparentColor);
    std::vector<std::string> duringRun = {"no run"};
    int greyDuringRun = -1;
    m.app.scanMission = [&](TalvoraApp& app) {
        duringRun = usable();
        greyDuringRun = grey();
        desktop::SavePicture(window, std::string(BIN_DIR) + "/talvora-run-locked.ppm");
        RunMissionScan(app);
    };
    EXPECT_EQ(usable().size(), 9u);
    m.UserDropFiles({archive});
    Pump();
    EXPECT_EQ(m.barStatus.SimpleText, "Processing 'good.miz' ... done");
    EXPECT_EQ(duringRun, std::vector<std::string>{});
    EXPECT_GE(greyDuringRun, shape);
    EXPECT_EQ(usable().size(), 9u);
    EXPECT_EQ(grey(), 0);
}

// A run that stops before its scan leaves no title line of the mission before it on screen.
TEST_F(TalvoraDesktop, RefusedRunLeavesNoTitlesOfTheMissionBefore) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    const std::string good = MissionArchive("good.miz"), bad = folder.path() + "no mission.miz";
    MakeArchive(bad, {{"readme", "no mission here"}});
    m.btnShowDescr.UserClick();
    Pump();
    TLabel* titles[] = {&frmMizDescr->lblMizName, &frmMizDescr->lblDateTime,
                        &frmMizDescr->lblTheatre};
    auto ink = [&](TLabel* title) {
        Fl_Widget* w = FltkWidget(*title);
        return desktop::DarkPixels(
            desktop::Grab(FltkWindow(*frmMizDescr), w->x(), w->y(), w->w(), w->h()));
    };
    m.UserDropFiles({good});
    Pump();
    for (TLabel* title : titles)
        EXPECT_GT(ink(title), 20) << title->Name;
    {
        CapturedDialogs beeps;  // the failed run beeps
        m.UserDropFiles({bad});
        Pump();
    }
    for (TLabel* title : titles) {
        ASSERT_NE(FltkWidget(*title), nullptr);
        EXPECT_EQ(desktop::Shown(FltkWidget(*title)->label()), "") << title->Name;
        EXPECT_EQ(ink(title), 0) << title->Name;
    }
    desktop::SavePicture(FltkWindow(*frmMizDescr),
                         std::string(BIN_DIR) + "/talvora-descr-refused.ppm");
}

// A drop on the window while the run's wrong-mission box is open beeps and starts nothing:
// the log keeps the refused run's lines, and no work folder stays behind in either folder.
TEST_F(TalvoraDesktop, DropWhileARunsBoxIsOpenStartsNothing) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    const std::string wrong = folder.path() + "wrong.miz";
    MakeArchive(wrong, {{"mission", "notamission = {}\n"}});
    ForceDirectories(folder.path() + "other");
    const std::string good = MissionArchive("other/good.miz");
    int beeps = 0;
    const std::function<void()> realBeep = Dialogs().beep;
    Dialogs().beep = [&] { ++beeps; };
    std::string box;
    desktop::OnNextDialog dropMeanwhile([&](Fl_Window* shown) {
        box = shown->label() ? shown->label() : "";
        m.UserDropFiles({good});
        Pump();
        desktop::SavePicture(FltkWindow(m), std::string(BIN_DIR) + "/talvora-drop-in-box.ppm");
        shown->hide();
    });
    m.UserDropFiles({wrong});
    Pump();
    Dialogs().beep = realBeep;
    ASSERT_TRUE(dropMeanwhile.Seen());
    EXPECT_EQ(beeps, 2);  // the wrong mission's and the refused drop's
    EXPECT_EQ(m.app.archivePath, wrong);
    EXPECT_EQ(m.app.scan.ui.barStatus->SimpleText, "Processing 'wrong.miz' ... done");
    auto* log = static_cast<Fl_Browser*>(FltkWidget(m.lstAnalysis));
    ASSERT_NE(log, nullptr);
    std::string shown;
    for (int i = 1; i <= log->size(); ++i)
        shown += desktop::Shown(log->text(i)) + "\n";
    EXPECT_NE(shown.find("Mission file : 'wrong.miz'"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Autschn :( ... wrong mission file ?!"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("good.miz"), std::string::npos) << shown;
    EXPECT_FALSE(DirectoryExists(folder.path() + "tmp-overview-7z"));
    EXPECT_FALSE(DirectoryExists(folder.path() + "other/tmp-overview-7z"));
}

// A long archive path is cut at the label's edge; the three title lines keep one size, so
// their equals signs stay one above the other.
TEST_F(TalvoraDesktop, DescriptionTitleLinesKeepOneSize) {
    frmMizDescr->Show();
    Pump();
    TLabel* titles[] = {&frmMizDescr->lblMizName, &frmMizDescr->lblDateTime,
                        &frmMizDescr->lblTheatre};
    std::string folder = "/home/pilot/Saved Games/DCS/Missions/Campaigns";
    for (int i = 0; i < 4; ++i)
        folder += "/a rather long folder name " + std::to_string(i);
    titles[0]->Caption = "Mission file           = '" + folder + "/raid.miz'";
    titles[1]->Caption = "Mission FILE date/time =  2021-Mar-07 / 14:05:09";
    titles[2]->Caption = "Mission theatre/sortie = 'Caucasus' / 'Coastal Patrol'";
    Pump();
    Fl_Widget* first = FltkWidget(*titles[0]);
    ASSERT_NE(first, nullptr);
    fl_font(first->labelfont(), first->labelsize());
    const double equalsAt = fl_width("Mission file           ");
    for (TLabel* title : titles) {
        Fl_Widget* w = FltkWidget(*title);
        EXPECT_EQ(w->labelsize(), first->labelsize()) << title->Name;
        fl_font(w->labelfont(), w->labelsize());
        EXPECT_EQ(fl_width(w->label(), 23), equalsAt) << title->Name;
    }
    // The text goes to the label's right edge and no further.
    Fl_Double_Window* window = FltkWindow(*frmMizDescr);
    fl_font(first->labelfont(), first->labelsize());
    EXPECT_GT(fl_width(first->label()), first->w());
    EXPECT_GT(desktop::DarkPixels(
                  desktop::Grab(window, first->x() + first->w() - 20, first->y(), 20, first->h())),
              0);
    EXPECT_EQ(desktop::DarkPixels(
                  desktop::Grab(window, first->x() + first->w(), first->y(), 20, first->h())),
              0);
    desktop::SavePicture(window, std::string(BIN_DIR) + "/talvora-titles.ppm");
    frmMizDescr->Hide();
}

// The title lines and the page tabs show in the memos' fixed-pitch font at its own size, so
// a title that fits at that size is drawn whole.
TEST_F(TalvoraDesktop, DescriptionTitlesAndTabsTakeTheMemosFont) {
    frmMizDescr->Show();
    Pump();
    auto* memo = static_cast<Fl_Text_Display*>(FltkWidget(frmMizDescr->memMission));
    ASSERT_NE(memo, nullptr);
    ASSERT_EQ(memo->textsize(), 12);
    TLabel& name = frmMizDescr->lblMizName;
    fl_font(memo->textfont(), memo->textsize());
    std::string caption = "Mission file           = '/home/pilot/Missions/";
    while (fl_width((caption + "x/Trainer.miz'").c_str()) <= name.Width() - 4)
        caption += "x";
    caption += "/Trainer.miz'";
    name.Caption = caption;
    Pump();
    Fl_Widget* title = FltkWidget(name);
    EXPECT_EQ(title->labelfont(), memo->textfont());
    EXPECT_EQ(title->labelsize(), memo->textsize());
    fl_font(title->labelfont(), title->labelsize());
    EXPECT_LE(fl_width(title->label()), title->w()) << "the file name is cut";
    for (TTabSheet* page : {&frmMizDescr->tabMission, &frmMizDescr->tabBlues, &frmMizDescr->tabReds,
                            &frmMizDescr->tabNeutrals}) {
        Fl_Widget* tab = FltkWidget(*page);
        ASSERT_NE(tab, nullptr) << page->Name;
        EXPECT_EQ(tab->labelfont(), memo->textfont()) << page->Name;
        EXPECT_EQ(tab->labelsize(), memo->textsize()) << page->Name;
    }
    desktop::SavePicture(FltkWindow(*frmMizDescr), std::string(BIN_DIR) + "/talvora-fonts.ppm");
    frmMizDescr->Hide();
}

// With word wrap on, the saved description text holds the rows the memo shows, broken where
// it breaks them at its current size: a wider window breaks them later. Without word wrap it
// holds the lines whole.
TEST_F(TalvoraDesktop, SavedDescriptionsBreakWhereTheMemoWraps) {
    TfrmMainMizCont& m = *frmMainMizCont;
    TMemo& mission = frmMizDescr->memMission;
    std::string paragraph;
    for (int i = 1; i <= 40; ++i)
        paragraph += "Flight " + std::to_string(i) + " holds over the lake until called in. ";
    paragraph += "Unbroken:" + std::string(120, 'x');  // a word wider than the memo
    mission.Clear();
    mission.Lines().Add(paragraph);
    mission.Lines().Add("Short line.");
    mission.Lines().Add("");
    TakeArchivePath(m.app, folder.path() + "wrap.miz");
    m.btnShowDescr.UserClick();
    Pump();
    ASSERT_TRUE(frmMizDescr->btnWordWrap.Down());
    auto* memo = static_cast<Fl_Text_Display*>(FltkWidget(mission));
    ASSERT_NE(memo, nullptr);
    const std::string text = paragraph + "\nShort line.\n";
    // The saved rows after the first section's head, up to the next section.
    auto savedRows = [&] {
        m.btnSave.Click();
        TStringList saved;
        saved.LoadFromFile(folder.path() + "wrap.txt");
        std::vector<std::string> rows;
        for (int i = 8; i < saved.Count() && saved[i] != std::string(22, '-'); ++i)
            rows.emplace_back(saved[i]);
        if (!rows.empty() && rows.back().empty()) rows.pop_back();  // the next section's gap
        return rows;
    };
    // Each saved row starts where the memo on screen starts a row, and they hold the text.
    auto expectShownRows = [&](const std::vector<std::string>& rows) {
        size_t at = 0;
        for (const std::string& row : rows) {
            ASSERT_EQ(text.compare(at, row.size(), row), 0) << row;
            for (size_t p = at; p < at + std::max<size_t>(row.size(), 1); ++p)
                ASSERT_EQ(memo->line_start(int(p)), int(at)) << "row '" << row << "' at " << p;
            at += row.size();
            if (at < text.size() && text[at] == '\n') ++at;
        }
        EXPECT_EQ(at, text.size());
    };
    const std::vector<std::string> narrow = savedRows();
    ASSERT_GT(narrow.size(), 25u);  // more rows than the memo shows: its scroll bar is up
    EXPECT_EQ(narrow[narrow.size() - 2], "Short line.");
    EXPECT_EQ(narrow.back(), "");
    EXPECT_EQ(narrow[0].back(), ' ');  // broken after a blank
    expectShownRows(narrow);
    desktop::SavePicture(FltkWindow(*frmMizDescr), std::string(BIN_DIR) + "/talvora-wrap.ppm");

    Fl_Double_Window* window = FltkWindow(*frmMizDescr);
    window->size(window->w() + 300, window->h());
    Pump();
    const std::vector<std::string> wide = savedRows();
    EXPECT_LT(wide.size(), narrow.size());
    expectShownRows(wide);

    frmMizDescr->UserKeyDown('W', ssCtrl | ssAlt);  // word wrap off
    Pump();
    EXPECT_EQ(savedRows(), (std::vector<std::string>{paragraph, "Short line.", ""}));
    frmMizDescr->UserKeyDown('W', ssCtrl | ssAlt);
    mission.Clear();  // as after Clear: no row at all
    Pump();
    EXPECT_EQ(savedRows(), std::vector<std::string>{});
    m.btnShowDescr.UserClick();
}

// Open with a thousand distinct emoji (slow to measure, each a colour picture where the
// machine has such a font) and nothing changing, the description window has the font layer
// measure nothing over a second of the loop, however often the windows are synced; a
// new text, word wrap or a wider window still lays it out again, and it wraps where a new memo
// of that size wraps.
TEST_F(TalvoraDesktop, DescriptionsAreLaidOutOnlyWhenTheyChange) {
    TfrmMainMizCont& m = *frmMainMizCont;
    TMemo& mission = frmMizDescr->memMission;
    auto fill = [&](unsigned from) {
        mission.Clear();
        std::string line;
        for (unsigned i = 0; i < 1000; ++i) {
            char utf8[8];
            line.append(utf8, size_t(fl_utf8encode(from + i, utf8)));
            if (i % 50 == 49)
                mission.Lines().Add(line), line.clear();
            else if (i % 5 == 4)
                line += ' ';
        }
    };
    fill(0x1F300);
    m.btnShowDescr.UserClick();
    Pump();
    auto* memo = static_cast<Fl_Text_Display*>(FltkWidget(mission));
    ASSERT_NE(memo, nullptr);
    // The first character of every row the memo shows, against those of the rows a new memo
    // of its size shows.
    auto rowStarts = [&] {
        std::vector<int> starts;
        for (int pos = 0; pos < memo->buffer()->length();) {
            starts.push_back(pos);
            int next = memo->skip_lines(pos, 1, true);
            pos = next > pos ? next : memo->buffer()->length();
        }
        return starts;
    };
    auto expectedStarts = [&] {
        std::vector<int> starts;
        int pos = 0;
        const TStringList rows = mission.DisplayedLines();
        for (int i = 0; i < rows.Count(); ++i) {
            starts.push_back(pos);
            pos += int(rows[i].size());
            if (memo->buffer()->byte_at(pos) == '\n') ++pos;
        }
        return starts;
    };
    // What the font layer measures in a second of the loop, with the windows synced as every
    // click, key and timeout sync them, and with what they have drawn.
    auto measuredWhileIdle = [] {
        const unsigned long before = TextsMeasured();
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
             std::chrono::steady_clock::now() < end;) {
            SyncAllForms();
            Fl::wait(0.05);
        }
        return TextsMeasured() - before;
    };
    EXPECT_EQ(measuredWhileIdle(), 0u);
    EXPECT_EQ(rowStarts(), expectedStarts());
    EXPECT_GT(rowStarts().size(), 20u);  // the emoji lines wrap
    desktop::SavePicture(FltkWindow(*frmMizDescr), std::string(BIN_DIR) + "/talvora-emoji.ppm");

    struct Case {
        const char* change;
        std::function<void()> make;
    };
    Fl_Double_Window* window = FltkWindow(*frmMizDescr);
    for (const Case& c : {
             Case{"a new text", [&] { fill(0x1F400); }},
             Case{"a wider window", [&] { window->size(window->w() + 200, window->h()); }},
             Case{"word wrap off", [&] { frmMizDescr->UserKeyDown('W', ssCtrl | ssAlt); }},
             Case{"word wrap on", [&] { frmMizDescr->UserKeyDown('W', ssCtrl | ssAlt); }},
         }) {
        c.make();
        SyncAllForms();
        Pump();
        EXPECT_EQ(rowStarts(), expectedStarts()) << c.change;
        EXPECT_EQ(measuredWhileIdle(), 0u) << c.change << ", then nothing";
    }
    desktop::SavePicture(window, std::string(BIN_DIR) + "/talvora-emoji-wide.ppm");
    m.btnShowDescr.UserClick();
}

// The real program's windows carry its own name as their X class, so task bars group them
// under Talvora.
TEST(TalvoraProgram, WindowsCarryTheProgramsNameAsTheirClass) {
    if (!desktop::FltkServer()) GTEST_SKIP() << "no Xvfb";
    EXPECT_EQ(desktop::ClassOfProgramWindow(std::string(BIN_DIR) + "/talvora",
                                            "Ruvadid Idorazov Eduzovuvi for DCS World"),
              "talvora/Talvora");
}

// Files dropped from a drag source of another client, as from a file manager: the source
// hears that the drop is done before the run, also while a box of the run or of the drop
// itself is up (not once the run has ended, nor never), and the window then shows the run. A
// drop that starts a run, even one that fails, was taken as a copy; one refused with a box was
// not taken.
TEST_F(TalvoraDesktop, DropFromADragSourceIsConfirmedBeforeTheRun) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    const std::string good = MissionArchive("good one.miz");
    std::unique_ptr<desktop::XdndSource> source;
    bool heardBeforeScan = false;
    m.app.scanMission = [&](TalvoraApp& app) {
        heardBeforeScan = source->FinishedWithin(10);
        RunMissionScan(app);
    };
    source = std::make_unique<desktop::XdndSource>(FltkWindowId(m), std::vector<std::string>{good});
    ASSERT_TRUE(desktop::PumpUntil(
        [&] { return m.barStatus.SimpleText == "Processing 'good one.miz' ... done"; }));
    EXPECT_TRUE(heardBeforeScan);
    EXPECT_TRUE(source->Accepted());
    EXPECT_EQ(source->Action(), "XdndActionCopy");
    EXPECT_EQ(m.app.archivePath, good);
    Pump();
    auto* log = static_cast<Fl_Browser*>(FltkWidget(m.lstAnalysis));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->size(), m.lstAnalysis.Items().Count());
    EXPECT_TRUE(log->displayed(log->size()));
    EXPECT_GT(desktop::DarkPixels(desktop::Grab(FltkWindow(m), log->x() + 4, log->y() + 4,
                                                log->w() - 24, log->h() - 24)),
              300);
    desktop::SavePicture(FltkWindow(m), std::string(BIN_DIR) + "/talvora-drag-source-run.ppm");
    m.app.scanMission = nullptr;

    // A run that shows a box, and a drop that is refused with one.
    const std::string wrong = folder.path() + "wrong.miz";
    MakeArchive(wrong, {{"mission", "notamission = {}\n"}});
    const std::string notes = folder.Write("notes.txt", "no mission here");
    CapturedDialogs beeps;  // both beep; the boxes still show
    Dialogs().messageBox = beeps.saved.messageBox;
    for (const std::string& dropped : {wrong, notes}) {
        const bool startsRun = dropped == wrong;
        bool heardWhileBoxUp = false;
        desktop::OnNextDialog box([&](Fl_Window* shown) {
            heardWhileBoxUp = source->FinishedWithin(10);
            desktop::SavePicture(shown, std::string(BIN_DIR) + "/talvora-drag-source-box.ppm");
            shown->hide();
        });
        source = std::make_unique<desktop::XdndSource>(FltkWindowId(m),
                                                       std::vector<std::string>{dropped});
        ASSERT_TRUE(desktop::PumpUntil([&] { return box.Seen() && !m.app.running; })) << dropped;
        EXPECT_TRUE(heardWhileBoxUp) << dropped;
        EXPECT_EQ(source->Accepted(), startsRun) << dropped;
        EXPECT_EQ(source->Action(), startsRun ? "XdndActionCopy" : "") << dropped;
        EXPECT_EQ(m.app.archivePath, wrong);  // the refused drop is taken nowhere
    }
}

// Archives with Japanese and Korean names show them in the machine's CJK font,
// wherever the name appears, though the face the text is drawn in has no CJK characters.
TEST_F(TalvoraDesktop, CjkNamesDrawAsTheirCharacters) {
    if (const std::string why = NoCjkFont(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* word;
        const char* picture;
    };
    for (const Case& c :
         {Case{"日本語", "talvora-script-cjk"}, Case{"한국어", "talvora-script-ko"}}) {
        SCOPED_TRACE(c.word);
        ExpectLettersEverywhere(c.word, ".miz", c.picture);
    }
}

// Right-to-left names stand in their reading order, and Arabic letters joined, wherever a
// name appears: each draws exactly as its letters do in the order they stand on the screen,
// held left to right by an override; a line reads left to right around them.
TEST_F(TalvoraDesktop, RightToLeftNamesDrawInReadingOrder) {
    const std::string lro = "\u202D", pdf = "\u202C";
    struct Case {
        std::string text, asShown, picture;
    };
    const std::vector<Case> cases = {
        {"עברית.miz", lro + "תירבע" + pdf + ".miz", "talvora-script-hebrew"},
        {"Processing 'עברית.miz' ... done", "Processing '" + lro + "תירבע" + pdf + ".miz' ... done",
         ""},
        // Final ya, initial ba, final ra, initial ain.
        {"عربي.miz", lro + "\uFEF2\uFE91\uFEAE\uFECB" + pdf + ".miz", "talvora-script-arabic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Drawings drawn = DrawEverywhere(c.text, c.picture), expected = DrawEverywhere(c.asShown);
        EXPECT_GT(desktop::DarkPixels(drawn.log), 20);
        EXPECT_TRUE(drawn.log == expected.log) << "log";
        EXPECT_TRUE(drawn.bar == expected.bar) << "status bar";
        EXPECT_TRUE(drawn.memo == expected.memo) << "description";
        EXPECT_FALSE(drawn.box.empty());
        EXPECT_TRUE(drawn.box == expected.box) << "message box";
    }
}

// The first and last columns of a grab w wide in which it differs from another; -1, -1 when
// they are alike.
std::pair<int, int> ColumnsThatDiffer(const std::vector<std::uint32_t>& px,
                                      const std::vector<std::uint32_t>& other, int w) {
    int left = -1, right = -1;
    for (size_t i = 0; i < px.size() && i < other.size(); ++i)
        if (px[i] != other[i]) {
            const int x = int(i % size_t(w));
            if (left < 0 || x < left) left = x;
            right = std::max(right, x);
        }
    return {left, right};
}

// A letter with a combining mark ("e" and U+0301) takes one place: the mark's ink stands
// centred over the letter's ink, within a pixel, also over a letter whose ink stands off the
// middle of its advance ("r"), and the rest of the line where it would stand without the mark,
// in the fixed-pitch log and in the status bar.
TEST_F(TalvoraDesktop, CombiningMarksStandOverTheirLetters) {
    TfrmMainMizCont& m = *frmMainMizCont;
    const std::string before = "Mission file : R", after = "union.miz";
    Drawings marked = DrawEverywhere(before + "e\u0301" + after, "talvora-combining-mark");
    Drawings plain = DrawEverywhere(before + "e" + after);
    // Each letter last: its ink is what it adds to the text before it, the mark's what it
    // adds to the letter.
    const std::string head = "Mission file : ";
    const Drawings bare = DrawEverywhere(head);
    struct Letter {
        std::string letter;
        Drawings plain, marked;
    };
    std::vector<Letter> letters;
    for (const std::string letter : {"e", "r"})
        letters.push_back(
            {letter, DrawEverywhere(head + letter), DrawEverywhere(head + letter + "\u0301")});
    struct Case {
        const char* where;
        Fl_Widget* widget;
        std::vector<std::uint32_t> Drawings::*grab;
        int width;
    };
    Fl_Widget* log = FltkWidget(m.lstAnalysis);
    Fl_Widget* bar = FltkWidget(m.barStatus);
    for (const Case& c : {Case{"log", log, &Drawings::log, log->w() - 20},
                          Case{"status bar", bar, &Drawings::bar, bar->w() - 4}}) {
        SCOPED_TRACE(c.where);
        const std::vector<std::uint32_t>& markedLine = marked.*c.grab;
        const std::vector<std::uint32_t>& plainLine = plain.*c.grab;
        ASSERT_EQ(markedLine.size(), plainLine.size());
        // The letter's place, from where the text starts to be drawn.
        int textLeft = c.width;
        for (size_t i = 0; i < plainLine.size(); ++i)
            if (desktop::DarkPixels({plainLine[i]}))
                textLeft = std::min(textLeft, int(i % c.width));
        auto* browser = dynamic_cast<Fl_Browser*>(c.widget);
        fl_font(browser ? browser->textfont() : c.widget->labelfont(),
                browser ? browser->textsize() : c.widget->labelsize());
        // Two pixels either way: antialiasing, and the side bearing of the first letter.
        const int letterLeft = int(fl_width(before.c_str())) - 2;
        const int letterRight = int(fl_width((before + "e").c_str())) + 2;
        int changed = 0, outside = 0;
        for (size_t i = 0; i < plainLine.size(); ++i)
            if (markedLine[i] != plainLine[i]) {
                ++changed;
                const int x = int(i % c.width) - textLeft;
                if (x < letterLeft || x > letterRight) ++outside;
            }
        EXPECT_GT(changed, 2) << "no mark drawn";
        EXPECT_EQ(outside, 0) << "the mark moved the text or stands beside its letter";

        for (const Letter& l : letters) {
            const auto [inkLeft, inkRight] =
                ColumnsThatDiffer(l.plain.*c.grab, bare.*c.grab, c.width);
            const auto [markLeft, markRight] =
                ColumnsThatDiffer(l.marked.*c.grab, l.plain.*c.grab, c.width);
            ASSERT_GE(inkLeft, 0) << l.letter << ": no letter drawn";
            ASSERT_GE(markLeft, 0) << l.letter << ": no mark drawn";
            EXPECT_NEAR((markLeft + markRight) / 2.0, (inkLeft + inkRight) / 2.0, 1.0)
                << l.letter << ": the mark's ink " << markLeft << ".." << markRight
                << ", the letter's " << inkLeft << ".." << inkRight;
        }
    }
}

// Latin letters draw as letters in the user's locale, and the log's fixed-pitch lines keep
// their columns. Run under Japanese and Hebrew locales too (below), where fontconfig ranks
// first a font with CJK characters alone, or a proportional one, for the fixed-pitch face.
TEST_F(TalvoraDesktop, LatinDrawsAsLettersInTheUsersLocale) {
    const char* mark = std::getenv("TALVORA_LOCALE_TEST_MARK");
    const char* locale = std::getenv("LC_ALL");
    const std::string suffix =
        mark && locale ? "-" + std::string(locale).substr(0, std::string(locale).find('.')) : "";
    ExpectLettersEverywhere("Mission", ".miz", "talvora-script-latin" + suffix);

    // Lines whose last character, a colon, stands in one column: its right edge is the same.
    TfrmMainMizCont& m = *frmMainMizCont;
    auto* log = static_cast<Fl_Browser*>(FltkWidget(m.lstAnalysis));
    std::vector<int> rightEdges;
    const std::vector<std::string> lines = {
        "Mission file :", "Lines read   :", "Units 0123   :", "  ...  Wi-Fi :", "DictKey_3    :"};
    for (const std::string& line : lines) {
        m.lstAnalysis.Clear();
        m.lstAnalysis.Items().Add(line);
        Pump();
        const int w = log->w() - 20;
        const auto row =
            desktop::Grab(FltkWindow(m), log->x() + 2, log->y() + 2, w, m.lstAnalysis.ItemHeight);
        int right = -1;
        for (size_t i = 0; i < row.size(); ++i)
            if (desktop::DarkPixels({row[i]})) right = std::max(right, int(i % size_t(w)));
        rightEdges.push_back(right);
    }
    for (int right : rightEdges)
        EXPECT_EQ(right, rightEdges.front()) << "columns do not line up";
    m.lstAnalysis.Clear();
    for (const std::string& line : lines)
        m.lstAnalysis.Items().Add(line + " Caucasus");
    Pump();
    desktop::SavePicture(FltkWindow(m),
                         std::string(BIN_DIR) + "/talvora-log-columns" + suffix + ".ppm");
    if (mark) WriteNewFile(mark, "ran");
}

// Fontconfig reads the user's language once for a process: the test above runs again in a
// process of its own under each locale.
TEST(TalvoraOtherLocales, LatinDrawsAsLettersInColumns) {
    if (!desktop::FltkServer()) GTEST_SKIP() << "no Xvfb";
    if (const std::string why = NoCjkFont(); !why.empty()) GTEST_SKIP() << why;
    for (const char* locale : {"ja_JP.UTF-8", "he_IL.UTF-8"}) {
        SCOPED_TRACE(locale);
        BuiltLocales built({locale});
        if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
        TempFolder folder;
        const std::string mark = folder.path() + "ran";
        EnvironmentVariable marked("TALVORA_LOCALE_TEST_MARK", mark.c_str());
        EnvironmentVariable all("LC_ALL", locale);
        EXPECT_EQ(RunProgram({"/proc/self/exe",
                              "--gtest_filter=TalvoraDesktop.LatinDrawsAsLettersInTheUsersLocale"}),
                  0);
        EXPECT_TRUE(FileExists(mark)) << "the test did not run";
    }
}

namespace {

// The log as the window shows it, one line after another.
std::string ShownLog(TfrmMainMizCont& m) {
    auto* log = static_cast<Fl_Browser*>(FltkWidget(m.lstAnalysis));
    std::string shown;
    for (int i = 1; log && i <= log->size(); ++i)
        shown += desktop::Shown(log->text(i)) + "\n";
    return shown;
}

}  // namespace

// A drag that moves the pointer onto the window while the box of a wrong drop is up is
// refused: the source hears "no", the release beeps, and no run starts behind the box, nor
// once the box is gone. The wrong drop's source hears that it was not taken.
TEST_F(TalvoraDesktop, DropWhileTheWrongDropsBoxIsUpStartsNoRun) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    const std::string notes = folder.Write("notes.txt", "no mission here");
    const std::string good = MissionArchive("good.miz");
    CapturedDialogs beeps;
    Dialogs().messageBox = beeps.saved.messageBox;  // the box shows
    std::string boxText;
    bool secondHeard = false;
    desktop::OnNextDialog box([&](Fl_Window* shown) {
        Fl_Widget* text = desktop::FindWidget(shown, [](Fl_Widget* w) {
            return w->label() && std::string(w->label()).rfind("Uhm", 0) == 0;
        });
        boxText = text ? text->label() : "";
        desktop::XdndSource second(FltkWindowId(m), {good});
        // The release beeps once the window has seen the drag leave.
        secondHeard = desktop::PumpUntil([&] { return second.Over() && beeps.beeps == 2; }, 20) &&
                      second.Refused();
        desktop::SavePicture(shown, std::string(BIN_DIR) + "/talvora-box-refusing-drop.ppm");
        shown->hide();
    });
    const std::string earlier = m.app.archivePath;
    desktop::XdndSource first(FltkWindowId(m), {notes});
    ASSERT_TRUE(desktop::PumpUntil([&] { return box.Seen() && !m.RunUnderWay(); }));
    Pump();
    EXPECT_EQ(boxText, "Uhm... No, please drop a DCS World .miz file!");
    EXPECT_TRUE(first.Finished());
    EXPECT_FALSE(first.Accepted());
    EXPECT_TRUE(secondHeard);
    EXPECT_EQ(beeps.beeps, 2);  // the wrong drop's and the refused one's
    EXPECT_EQ(m.app.archivePath, earlier);
    EXPECT_EQ(ShownLog(m).find("good.miz"), std::string::npos) << ShownLog(m);
    EXPECT_FALSE(DirectoryExists(folder.path() + "tmp-overview-7z"));
    desktop::SavePicture(FltkWindow(m), std::string(BIN_DIR) + "/talvora-after-refused-drop.ppm");
}

// A drop from a file manager that starts no run (each kind of RefusedDrops.h) is refused: its
// source hears that the drop was not taken, a box says why, and nothing changes: Save still
// writes beside the last archive that ran, and the user's files beside the names dropped (a
// real archive's earlier results among them) stay as they were.
TEST_F(TalvoraDesktop, RefusedDropSaysWhyAndChangesNothing) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    const std::string good = MissionArchive("good.miz");
    const std::string users = folder.path() + "users/";
    ForceDirectories(users);
    PutUsersFiles(users, [](const std::string& path) {
        MakeArchive(path, {{"mission", FixtureText("mission.txt")}});
    });
    const std::map<std::string, std::string> before = FilesIn(users);
    desktop::XdndSource run(FltkWindowId(m), {good});
    ASSERT_TRUE(desktop::PumpUntil(
        [&] { return m.barStatus.SimpleText == "Processing 'good.miz' ... done"; }));
    Pump();
    EXPECT_TRUE(run.Accepted());
    CapturedDialogs beeps;
    Dialogs().messageBox = beeps.saved.messageBox;  // the boxes show
    for (const RefusedDrop& c : kRefusedDrops) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> files = c.files(users);
        const std::string box =
            c.several ? "Naah... Only one DCS World .miz file at a time please!"
                      : "Uhm... No, please drop a DCS World .miz file!" + BoxAdds(c, files[0]);
        const std::string status = m.barStatus.SimpleText;
        const desktop::RefusedDropSeen seen = desktop::DropThatStartsNoRun(
            FltkWindowId(m), files, true, box.substr(0, 4),
            std::string(BIN_DIR) + "/talvora-refused-" + c.name + "-drop.ppm");
        EXPECT_TRUE(seen.finished);
        EXPECT_FALSE(seen.accepted);
        EXPECT_TRUE(seen.boxShown);
        EXPECT_TRUE(desktop::ShowsWrapped(seen.box, box));
        EXPECT_EQ(m.app.archivePath, good);
        EXPECT_EQ(m.barStatus.SimpleText,
                  c.several ? "Drop failure! Only one .miz file please!" : status);
    }
    EXPECT_EQ(beeps.beeps, int(std::size(kRefusedDrops)));
    CapturedDialogs quiet;
    m.btnSave.Click();
    EXPECT_TRUE(FileExists(folder.path() + "good.log"));
    EXPECT_EQ(FilesIn(users), before);
}

// A Repeat whose archive cannot be opened any more says why in a box, whole, where the log
// line may be cut at the list's edge: a link put in the archive's place is named as such, not
// as a loop of links, anything else by the system's reason. One beep, and no run.
TEST_F(TalvoraDesktop, RunThatCannotOpenItsArchiveSaysWhyInABox) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    MissionArchive("other.miz");
    for (const PutInItsPlace& c : kPutInItsPlace) {
        SCOPED_TRACE(c.what);
        const std::string archive = MissionArchive(std::string(c.name) + ".miz");
        const desktop::RepeatMet met = desktop::RepeatAfter(
            m, archive, c.put, std::string(BIN_DIR) + "/talvora-run-box-" + c.name + ".ppm");
        EXPECT_TRUE(desktop::ShowsWrapped(
            met.box, "Cannot open '" + archive + "': " + std::string(c.reason)));
        EXPECT_EQ(met.beeps, 1);
        EXPECT_EQ(m.barStatus.SimpleText,
                  "Processing '" + ExtractFileName(archive) + "' ... cancelled");
        EXPECT_NE(ShownLog(m).find(c.reason), std::string::npos) << ShownLog(m);
        EXPECT_FALSE(DirectoryExists(folder.path() + "tmp-overview-7z"));
        desktop::SavePicture(FltkWindow(m),
                             std::string(BIN_DIR) + "/talvora-after-run-box-" + c.name + ".ppm");
    }
}

// A drag released while the scan holds the window, which lets no event through, comes in
// only after the run: it beeps and starts no run after it, whatever the format of its messages
// (a receiver reads any as longs). The next drop is taken.
TEST_F(TalvoraDesktop, DropReleasedDuringARunStartsNoRunAfterIt) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    const std::string first = MissionArchive("first.miz");
    const std::string second = MissionArchive("second.miz");
    for (const int format : {32, 8}) {
        SCOPED_TRACE(format);
        CapturedDialogs beeps;
        std::unique_ptr<desktop::XdndSource> during;
        m.app.scanMission = [&](TalvoraApp& app) {
            during = std::make_unique<desktop::XdndSource>(
                FltkWindowId(m), std::vector<std::string>{second}, std::function<bool()>{},
                std::function<void()>{}, std::function<bool()>{}, format);
            while (!during->Released())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            RunMissionScan(app);
        };
        desktop::XdndSource drop(FltkWindowId(m), {first});
        ASSERT_TRUE(desktop::PumpUntil([&] { return drop.Finished() && !m.RunUnderWay(); }));
        Pump();
        EXPECT_TRUE(drop.Accepted());
        ASSERT_TRUE(during);
        EXPECT_TRUE(during->Unanswered());  // the scan let nothing through
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(m.app.archivePath, first);
        EXPECT_EQ(m.barStatus.SimpleText, "Processing 'first.miz' ... done");
        EXPECT_EQ(ShownLog(m).find("second.miz"), std::string::npos);
        desktop::SavePicture(FltkWindow(m), std::string(BIN_DIR) + "/talvora-drop-after-run-" +
                                                std::to_string(format) + ".ppm");
        during.reset();
    }

    m.app.scanMission = nullptr;
    CapturedDialogs beeps;
    desktop::XdndSource next(FltkWindowId(m), {second});
    ASSERT_TRUE(desktop::PumpUntil(
        [&] { return m.barStatus.SimpleText == "Processing 'second.miz' ... done"; }));
    EXPECT_EQ(beeps.beeps, 0);
}

// A drag onto the main window while the Open box is up is refused: the source hears "no", the
// release beeps, the box's name field keeps what the user typed, and no run starts, neither
// then nor when the user cancels the box.
TEST_F(TalvoraDesktop, DropWhileTheOpenBoxIsUpLeavesItsFieldAlone) {
    TfrmMainMizCont& m = *frmMainMizCont;
    const std::string good = MissionArchive("good.miz");
    m.dlgOpenMission.InitialDir = folder.path();
    desktop::ExpectOpenBoxRefusesADrag(
        FltkWindowId(m), good, [&] { m.btnOpenClick(nullptr); },
        std::string(BIN_DIR) + "/talvora-open-box-refusing-drop.ppm");
    EXPECT_EQ(m.app.archivePath, "");
    EXPECT_EQ(ShownLog(m).find("good.miz"), std::string::npos) << ShownLog(m);
    EXPECT_FALSE(DirectoryExists(folder.path() + "tmp-overview-7z"));
}

// A drag onto the window while the run awaits 7-Zip is answered during the run: the source
// hears "no" to it, its release beeps while the run is still under way, and no run follows.
TEST_F(TalvoraDesktop, DropWhileSevenZipRunsIsAnsweredNoAndBeeps) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    const std::string first = MissionArchive("first.miz");
    const std::string second = MissionArchive("second.miz");
    const desktop::DragDuringRun drag = desktop::DragWhileSevenZipExtracts(
        FltkWindowId(m), folder.path(), "/usr/bin/7z", second,
        [&](const std::string& z) { m.app.sevenZipExe = z; }, [&] { return m.RunUnderWay(); },
        [&] { m.UserDropFiles({first}); });
    EXPECT_TRUE(drag.refused);
    EXPECT_EQ(drag.beepsInRun, 1);
    EXPECT_EQ(drag.beeps, 1);
    EXPECT_EQ(m.app.archivePath, first);
    EXPECT_EQ(m.barStatus.SimpleText, "Processing 'first.miz' ... done");
    EXPECT_EQ(ShownLog(m).find("second.miz"), std::string::npos) << ShownLog(m);
    desktop::SavePicture(FltkWindow(m), std::string(BIN_DIR) + "/talvora-drop-during-7z.ppm");
}

// A drag onto the main window while the About window or the About message is up is refused:
// the source hears "no", the release beeps, and no run starts.
TEST_F(TalvoraDesktop, DropWhileAboutIsUpOnlyBeeps) {
    TfrmMainMizCont& m = *frmMainMizCont;
    const std::string good = MissionArchive("good.miz");
    desktop::ExpectDragsRefusedWhileBoxesAreUp(FltkWindowId(m), good,
                                               {{"window", [&] { m.lblVarnom.UserClick(); }},
                                                {"message", [&] { m.mnuAbout.UserClick(); }}});
    EXPECT_EQ(m.app.archivePath, "");
    EXPECT_EQ(ShownLog(m).find("good.miz"), std::string::npos) << ShownLog(m);
}

namespace {

// What the user may change in the windows besides the log, to see that no command ran.
std::string SettingsOf(TfrmMainMizCont& m) {
    const std::pair<const char*, bool> settings[] = {
        {"fill out all fields", m.chkShowAll.Checked()},
        {"reduce log output", m.chkReduceSpam.Checked()},
        {"airbase info", m.chkAirbaseInfo.Checked()},
        {"descriptions shown", m.btnShowDescr.Down()},
        {"word wrap", frmMizDescr->btnWordWrap.Down()},
        {"trace", m.app.scan.verboseTrace},
        {".trk taken", m.app.acceptTrk}};
    std::string text;
    for (const auto& [name, on] : settings)
        text += std::string(name) + (on ? " on, " : " off, ");
    return text;
}

// The keys, pressed with the pointer over the log.
desktop::GiveInput KeysOverLog(TfrmMainMizCont& m, std::vector<KeySym> keys) {
    return desktop::KeysOn(m, m.lstAnalysis, std::move(keys));
}

// Every kind of command the windows take, as a user gives it, and the beeps each brings while a
// run is under way: a click on each kind of control and on the menu (its title, then where its
// Repeat item shows), a side button's click, each command key, a key that is none, a click and
// a command key in the descriptions, which must be shown; the wheel (sideways too) and a
// modifier alone are no command.
std::vector<desktop::UserCommand> CommandsOf(TfrmMainMizCont& m) {
    const Fl_Menu_Bar* bar = desktop::MenuBarOf(m);
    const unsigned long window = FltkWindowId(m);
    std::vector<desktop::UserCommand> commands = {
        {"a click on Repeat", desktop::ClickOn(m, m.btnRepeat)},
        {"a click on Open", desktop::ClickOn(m, m.btnOpen)},
        {"a click on Save", desktop::ClickOn(m, m.btnSave)},
        {"a click on Clear", desktop::ClickOn(m, m.btnClear)},
        {"a click on the descriptions' button", desktop::ClickOn(m, m.btnShowDescr)},
        {"a click on a check box", desktop::ClickOn(m, m.chkShowAll)},
        {"a click on the (C) label", desktop::ClickOn(m, m.lblVarnom)},
        {"a click on the log", desktop::ClickOn(m, m.lstAnalysis)},
        {"a click on the File menu", desktop::ClickAt(window, desktop::FirstMenuTitle(bar))},
        {"a click where its Repeat shows",
         desktop::ClickAt(window, desktop::FirstMenuItem(bar, 1))},
        {"a side button's click on Repeat", desktop::ClickOn(m, m.btnRepeat, 8)},
        {"a side button's click on a check box", desktop::ClickOn(m, m.chkShowAll, 9)},
        {"the wheel over the log", desktop::ClickOn(m, m.lstAnalysis, 5), 0},
        {"the wheel sideways over the log", desktop::ClickOn(m, m.lstAnalysis, 7), 0},
        {"Ctrl alone", KeysOverLog(m, {XK_Control_L}), 0},
        {"Space", KeysOverLog(m, {XK_space})},
        {"Shift+Alt+T", KeysOverLog(m, {XK_Shift_L, XK_Alt_L, XK_t})},
        {"Shift+Alt+V", KeysOverLog(m, {XK_Shift_L, XK_Alt_L, XK_v})},
    };
    for (char key : std::string("ROSCAIVDWBFX"))
        commands.push_back({std::string("Ctrl+Alt+") + key,
                            KeysOverLog(m, {XK_Control_L, XK_Alt_L, KeySym(XK_a + key - 'A')})});
    const TfrmMizDescr& d = *frmMizDescr;
    commands.push_back(
        {"a click on the descriptions' word wrap", desktop::ClickOn(d, d.btnWordWrap)});
    commands.push_back({"Ctrl+Alt+D in the descriptions",
                        desktop::KeysOn(d, d.btnWordWrap, {XK_Control_L, XK_Alt_L, XK_d})});
    return commands;
}

}  // namespace

// Each command given with the server's own pointer and keyboard, to the main window or the
// descriptions, while a run awaits 7-Zip beeps at once, while the run is still under way, and
// starts nothing, then or after the run: no second run, no box, no window, no change to a
// setting, the log or a file. The wheel and a modifier alone do not beep.
TEST_F(TalvoraDesktop, CommandsWhileSevenZipExtractsOnlyBeep) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    const std::string first = MissionArchive("first.miz");
    CapturedDialogs dialogs;
    CapturedOpenChooser chooser;
    // The descriptions stand at the bottom right, under the main window but clear of it there.
    m.btnShowDescr.UserClick();
    TfrmMizDescr& d = *frmMizDescr;
    d.SetBounds(Fl::w() - d.Width(), Fl::h() - d.Height(), d.Width(), d.Height());
    m.Show();
    Pump();
    const std::string settings = SettingsOf(m);
    const std::vector<desktop::UserCommand> commands = CommandsOf(m);
    desktop::ClosesNewWindows windows;
    const desktop::CommandsDuringRun run = desktop::CommandsWhileSevenZipExtracts(
        folder.path(), "/usr/bin/7z", [&](const std::string& z) { m.app.sevenZipExe = z; },
        [&] { return m.RunUnderWay(); }, [&] { m.UserDropFiles({first}); }, commands);
    ASSERT_NO_FATAL_FAILURE(desktop::ExpectEachCommandsBeeps(run, commands));
    EXPECT_EQ(chooser.opened, 0);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
    EXPECT_EQ(windows.Titles(), std::vector<std::string>{});
    EXPECT_EQ(SettingsOf(m), settings);
    EXPECT_EQ(m.barStatus.SimpleText, "Processing 'first.miz' ... done");
    EXPECT_NE(ShownLog(m).find("Mission file : 'first.miz'"), std::string::npos) << ShownLog(m);
    EXPECT_EQ(m.lstAnalysis.SelCount(), 0);
    for (const char* result : {"first.log", "first.csv", "first.txt"})
        EXPECT_FALSE(FileExists(folder.path() + result)) << result;
    desktop::SavePicture(FltkWindow(m), std::string(BIN_DIR) + "/talvora-commands-during-7z.ppm");
}

// Commands given while the run lets no event through, during its scan or once it has shown its
// end, beep once by the time the run ends and start nothing after it: no second run (from a
// click on Repeat with the left or a side button), no Open box, no cleared log.
TEST_F(TalvoraDesktop, CommandsWhileTheRunLetsNoEventThroughBeepOnce) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    const std::string first = MissionArchive("first.miz");
    const auto repeat = desktop::ClickOn(m, m.btnRepeat);
    const auto sideRepeat = desktop::ClickOn(m, m.btnRepeat, 8);
    const auto open = KeysOverLog(m, {XK_Control_L, XK_Alt_L, XK_o});
    const auto clear = KeysOverLog(m, {XK_Control_L, XK_Alt_L, XK_c});
    const std::function<void(bool)> busyCursor = m.app.busyCursor;
    const struct {
        const char* when;
        bool atTheEnd;  // after the run has shown its end: the last cursor is back
    } cases[] = {{"during the scan", false}, {"as the run ends", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        CapturedDialogs dialogs;
        CapturedOpenChooser chooser;
        int scans = 0;
        bool given = false, works = false;
        auto give = [&] {
            given = true;
            desktop::ServerInput input;
            works = input.Works();
            for (const auto& command : {repeat, sideRepeat, open, clear})
                command(input);
        };
        m.app.scanMission = [&](TalvoraApp& app) {
            if (++scans == 1 && !c.atTheEnd) give();
            RunMissionScan(app);
        };
        m.app.busyCursor = [&](bool busy) {
            busyCursor(busy);
            if (!busy && c.atTheEnd && !given) give();
        };
        desktop::ClosesNewWindows windows;
        m.UserDropFiles({first});
        for (int i = 0; i < 3; ++i)
            Pump();
        ASSERT_TRUE(works) << "no XTest";
        EXPECT_EQ(dialogs.beeps, 1);
        EXPECT_EQ(scans, 1);
        EXPECT_EQ(chooser.opened, 0);
        EXPECT_EQ(windows.Titles(), std::vector<std::string>{});
        EXPECT_EQ(m.barStatus.SimpleText, "Processing 'first.miz' ... done");
        EXPECT_NE(ShownLog(m).find("Mission file : 'first.miz'"), std::string::npos) << ShownLog(m);
    }
    m.app.busyCursor = busyCursor;
}

// While a run's box is up (a message box, or a window the run shows as one), a click on the
// main window (with the left or a side button) beeps and starts nothing, and a click on the
// box's own button still closes it, also after a press another client sent the window alone.
TEST_F(TalvoraDesktop, ClickOnTheWindowWhileARunsBoxIsUpOnlyBeeps) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    m.app.sevenZipExe = "/usr/bin/7z";
    const std::string wrong = folder.path() + "wrong.miz", good = MissionArchive("good.miz");
    MakeArchive(wrong, {{"mission", "notamission = {}\n"}});
    const struct {
        const char* box;
        std::string archive;
        bool showsAbout;
    } boxes[] = {{"the wrong mission's message box", wrong, false},
                 {"the About window, shown modally", good, true}};
    const unsigned long window = FltkWindowId(m);
    const desktop::Spot spot = desktop::MiddleOf(FltkWidget(m.chkShowAll));
    const std::pair<const char*, desktop::GiveInput> clicks[] = {
        {"a left click", desktop::ClickAt(window, spot)},
        {"a side button's click", desktop::ClickAt(window, spot, 9)},
        {"a press sent alone", desktop::PressSentTo(window, spot)}};
    for (const auto& c : boxes)
        for (const auto& [click, give] : clicks) {
            SCOPED_TRACE(std::string(c.box) + ", " + click);
            int scans = 0;
            m.app.scanMission = [&](TalvoraApp& app) {
                ++scans;
                if (c.showsAbout) ShowAboutWindow(frmAbout);
                RunMissionScan(app);
            };
            const bool checked = m.chkShowAll.Checked();
            const desktop::ClicksOnARunsBox met = desktop::ClicksWhileARunsBoxIsUp(
                window, spot, give, "OK", [&] { m.UserDropFiles({c.archive}); });
            EXPECT_TRUE(met.boxSeen);
            EXPECT_EQ(met.beeps, 1);
            EXPECT_TRUE(met.closedByItsButton);
            EXPECT_EQ(m.chkShowAll.Checked(), checked);
            EXPECT_EQ(scans, 1);
            EXPECT_FALSE(m.RunUnderWay());
        }
}

// A press another client sends to Repeat alone while a run awaits 7-Zip beeps like a click,
// and its release, which never comes, takes none of the user's next click after the run: that
// click on Repeat runs again.
TEST_F(TalvoraDesktop, APressSentAloneDuringARunLeavesTheNextClickWhole) {
    if (!FileExists("/usr/bin/7z")) GTEST_SKIP() << "no 7z";
    TfrmMainMizCont& m = *frmMainMizCont;
    const std::string first = MissionArchive("first.miz");
    const std::vector<desktop::UserCommand> commands = {
        {"a press sent alone to Repeat",
         desktop::PressSentTo(FltkWindowId(m), desktop::MiddleOf(FltkWidget(m.btnRepeat)))}};
    const desktop::CommandsDuringRun run = desktop::CommandsWhileSevenZipExtracts(
        folder.path(), "/usr/bin/7z", [&](const std::string& z) { m.app.sevenZipExe = z; },
        [&] { return m.RunUnderWay(); }, [&] { m.UserDropFiles({first}); }, commands);
    ASSERT_NO_FATAL_FAILURE(desktop::ExpectEachCommandsBeeps(run, commands));
    desktop::ServerInput input;
    desktop::ClickOn(m, m.btnRepeat)(input);
    EXPECT_TRUE(
        desktop::PumpUntil([&] { return desktop::SevenZipExtractions(folder.path()) == 2; }, 10));
    Pump();
    EXPECT_FALSE(m.RunUnderWay());
    EXPECT_EQ(m.barStatus.SimpleText, "Processing 'first.miz' ... done");
}

// Each window the program shows, never touched, after a run and after a resize, sends the X
// server nothing and never wakes the program while nothing in it changes.
TEST_F(TalvoraDesktop, OpenWindowsSendTheServerNothingWhileNothingChanges) {
    TfrmMainMizCont& m = *frmMainMizCont;
    auto closeForm = [](TForm& form) { return [&form](Fl_Window*) { form.Close(); }; };
    auto closeBox = [](Fl_Window* box) { box->hide(); };
    // A picture for people to look at; the descriptions window stands over the main one.
    auto picture = [](TForm& form, const std::string& name) {
        desktop::SavePicture(FltkWindow(form),
                             std::string(BIN_DIR) + "/talvora-idle-" + name + ".ppm");
    };
    desktop::ExpectIdle("the main window, just shown");
    picture(m, "start");
    desktop::ExpectIdleWhileUp(
        "About", [&] { m.lblVarnom.UserClick(); }, closeForm(*frmAbout));
    desktop::ExpectIdleWhileUp(
        "the About message", [&] { m.mnuAbout.Click(); }, closeBox);
    desktop::ExpectIdleWhileUp(
        "the instructions", [&] { m.mnuInstructions.Click(); }, closeForm(*frmInstructions));
    m.btnShowDescr.UserClick();
    ASSERT_TRUE(frmMizDescr->Visible());
    desktop::ExpectIdle("the mission descriptions beside the main window");
    picture(*frmMizDescr, "descr-start");

    m.UserDropFiles({MissionArchive("good.miz")});
    ASSERT_EQ(m.barStatus.SimpleText, "Processing 'good.miz' ... done");
    desktop::ExpectIdle("after a run");
    picture(*frmMizDescr, "descr-run");

    for (Fl_Double_Window* window : {FltkWindow(m), FltkWindow(*frmMizDescr)})
        window->size(window->w() + 120, window->h() + 80);
    desktop::ExpectIdle("after both windows grew");
    picture(*frmMizDescr, "descr-resized");
    m.btnShowDescr.UserClick();
    ASSERT_FALSE(frmMizDescr->Visible());
    desktop::ExpectIdle("after the descriptions closed");
    picture(m, "run-resized");
    desktop::ExpectIdleWhileUp(
        "About after a run", [&] { m.lblVarnom.UserClick(); }, closeForm(*frmAbout));
}
