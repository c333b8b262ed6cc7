// Quenwick's real windows on a private Xvfb server: after each of several runs the change
// log shows its last line, a Clear empties it, a new run highlights no line of the one
// before, the log's rows stand its item height apart, and the About message and the version
// summary reach their boxes whole; the About window shows its date in the user's format; a
// second window in the same folder waits for the first run; the smallest window leaves the
// counts uncovered, check boxes are square, a drop from another client's drag source is
// confirmed to it before the run, a drag onto the window while a box is up (a run's, About,
// the Open box, whose name field keeps what was typed) or during a run is refused (the source
// hears "no", the release beeps, nothing starts), one of a name with a NUL is refused, clicks
// and keys given to the window during a run (while it awaits 7-Zip, while it lets events
// through, while its box is up) only beep and start nothing, then or after, names in
// right-to-left scripts show in reading order, the real program's windows carry its name as
// their class, and start-up shows the 7-Zip it found, or the one it cannot run and why, as a
// run then does.
#include <gtest/gtest.h>

#define Screen X11Screen
#include <FL/Fl_Browser.H>
#include <FL/Fl_Double_Window.H>
#undef Screen

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AboutNVG.h"
#include "CaptionInk.h"
#include "CapturedDialogs.h"
#include "DesktopSession.h"
#include "FileUtils.h"
#include "FltkBackend.h"
#include "IdleWindows.h"
#include "InstrNVG.h"
#include "LocaleSupport.h"
#include "MainNVG.h"
#include "RefusedDrops.h"
#include "ReqMods.h"
#include "SevenZip.h"
#include "SevenZipSettings.h"
#include "TestSupport.h"
#include "UserCommands.h"

using desktop::Pump;

namespace {

const std::string kSevenZip = "/usr/bin/7z";

// A mission whose hornet, viper and harrier lines the night rules change, padded with
// lines that make the run bring the screen up to date on the way.
std::string Mission(int padding) {
    std::string m = "mission = \n{\n";
    for (int i = 0; i < padding; ++i)
        m += "\t[\"pad\"] = " + std::to_string(i) + ",\n";
    for (int i = 0; i < 12; ++i) {
        m += "\t\t\t\t\t[\"HelmetMountedDevice\"] = 1,\n";
        m += "\t\t\t\t[\"type\"] = \"FA-18C_hornet\",\n";
        m += "\t\t\t\t\t[\"MountNVG\"] = false,\n";
        m += "\t\t\t\t[\"type\"] = \"AV8BNA\",\n";
    }
    m += "} -- end of mission\n";
    return m;
}

class QuenwickDesktop : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = desktop::NoFltkServer(); !why.empty()) GTEST_SKIP() << why;
        if (!FileExists(kSevenZip)) GTEST_SKIP() << "no 7z";
        dir = MakeTempFolder(testing::TempDir() + "nvg_desktop_");
        StartForms();
        frmMainNVG->sevenZipExe = kSevenZip;
    }
    // The program's windows as start-up makes them, the main one shown: its start-up lines
    // are in its log.
    void StartForms() {
        Application->ResetForTests();
        UseFltkBackend();
        Application->CreateForm(frmMainNVG);
        Application->CreateForm(frmAbout);
        Application->CreateForm(frmInstructions);
        Application->CreateForm(frmReqMods);
        frmMainNVG->iniFile = dir + "quenwick.ini";
        frmMainNVG->Show();
        Pump();
    }
    void TearDown() override {
        Application->DestroyForms();
        Pump();
        if (!dir.empty()) DeleteDirectoryTree(dir);
    }

    // Night vision switched on for every module, as a user sets the window before a run.
    TfrmMainNVG& NightVisionForAll() {
        frmMainNVG->chkEnableNVG.SetChecked(true);
        frmMainNVG->chkAll.UserClick();
        return *frmMainNVG;
    }

    std::string MakeArchive(const std::string& name, int padding) {
        return MakeArchiveOf(name, Mission(padding));
    }
    // An archive at name in dir whose mission file holds mission.
    std::string MakeArchiveOf(const std::string& name, const std::string& mission) {
        std::string src = dir + "src-" + name + "/";
        ForceDirectories(src);
        std::ofstream(src + "mission", std::ios::binary) << mission;
        SevenZipRun run =
            RunSevenZipIn(kSevenZip, {"a", "-tzip", "--", dir + name, "mission"}, src);
        EXPECT_TRUE(run.started && run.exitKnown && run.exitCode == 0);
        DeleteDirectoryTree(src);
        return dir + name;
    }

    std::string dir;
};

}  // namespace

TEST_F(QuenwickDesktop, ChangeLogShowsItsLastLineAfterEveryRun) {
    TfrmMainNVG& w = NightVisionForAll();
    ASSERT_TRUE(AllModulesChecked(w));
    std::vector<std::string> archives = {
        MakeArchive("large1.miz", 9000), MakeArchive("large2.miz", 7000),
        MakeArchive("small1.miz", 0), MakeArchive("small2.miz", 5)};
    Fl_Double_Window* window = FltkWindow(w);
    auto* b = static_cast<Fl_Browser*>(FltkWidget(w.lstChanges));
    ASSERT_NE(b, nullptr);
    int run = 0;
    for (const std::string& archive : archives) {
        ++run;
        w.UserDropFiles({archive});
        Pump();
        int lines = w.lstChanges.Items().Count();
        ASSERT_GT(lines, 30) << "run " << run;
        ASSERT_EQ(b->size(), lines);
        EXPECT_TRUE(b->displayed(lines)) << "run " << run;
        EXPECT_FALSE(b->displayed(1)) << "run " << run;
        auto ink = desktop::DarkPixels(
            desktop::Grab(window, b->x() + 4, b->y() + 4, b->w() - 24, b->h() - 24));
        EXPECT_GT(ink, 300) << "the change log is blank after run " << run;
        desktop::SavePicture(window,
                             std::string(BIN_DIR) + "/quenwick-run" + std::to_string(run) + ".ppm");
    }
    w.btnClear.UserClick();
    Pump();
    EXPECT_EQ(b->size(), 0);
    EXPECT_EQ(b->position(), 0);
}

// A line the user selected after one run is not highlighted in the next run's log, though
// that log begins with the same lines.
TEST_F(QuenwickDesktop, NewRunHighlightsNoLineOfTheRunBefore) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string archive = MakeArchive("again.miz", 0);
    desktop::ExpectNoHighlightAfterARunAgain(w.lstChanges,
                                             static_cast<Fl_Browser*>(FltkWidget(w.lstChanges)),
                                             [&] { w.UserDropFiles({archive}); });
}

TEST_F(QuenwickDesktop, LogRowsStandTheirItemHeightApart) {
    TfrmMainNVG& w = *frmMainNVG;
    w.lstChanges.Clear();  // the 7-Zip search's lines start with other letters
    for (int i = 0; i < 60; ++i)
        AddLog(w, "Line " + std::to_string(i));
    Pump();
    std::vector<int> pitches = desktop::LinePitches(FltkWindow(w), FltkWidget(w.lstChanges));
    ASSERT_GE(pitches.size(), 15u);
    for (int pitch : pitches)
        EXPECT_EQ(pitch, 14);
    desktop::SavePicture(FltkWindow(w), std::string(BIN_DIR) + "/quenwick-rows.ppm");
}

// Start-up shows in the change log the 7-Zip it found, or the one it cannot run and the
// system's reason, with no invitation to drop an archive.
TEST_F(QuenwickDesktop, StartUpLogNamesTheSevenZipOrWhyItCannotRun) {
    ExpectStartUpLogs(
        dir, "quenwick",
        [&] {
            StartForms();
            TfrmMainNVG& w = *frmMainNVG;
            return StartedLog{FltkWindow(w), static_cast<Fl_Browser*>(FltkWidget(w.lstChanges)),
                              w.lstChanges.ItemHeight};
        },
        [&] { frmMainNVG->UserDropFiles({MakeArchive("start.miz", 0)}); },
        "*** Error CreateProcess : could not start 7_zip archiving :(");
}

TEST_F(QuenwickDesktop, AboutMessageReachesItsBoxWhole) {
    const std::string expected = AboutMessage(AboutVersionCaption());
    ASSERT_NE(expected.find('@'), std::string::npos);
    EXPECT_EQ(
        desktop::DialogTextAfter([&] { frmMainNVG->UserKeyDown('A', ssCtrl | ssAlt); }, "Program:"),
        expected);
}

// The version summary no control reaches: its lines, tabs and all, reach the box whole.
TEST_F(QuenwickDesktop, VersionSummaryReachesItsBoxWhole) {
    std::string expected;
    {
        CapturedDialogs captured;
        mnuInfoClick(*frmMainNVG);
        ASSERT_EQ(captured.messages.size(), 1u);
        expected = captured.messages[0];
    }
    ASSERT_NE(expected.find("\nVersion:\t\t2.2.2.214\n"), std::string::npos);
    std::string seen;
    Fl_Font font = FL_HELVETICA;
    Fl_Fontsize size = 14;
    desktop::OnNextDialog inspect([&](Fl_Window* box) {
        if (Fl_Widget* text = desktop::FindWidget(box, [](Fl_Widget* w) {
                return w->label() &&
                       std::string(w->label()).rfind("Program Version Information:", 0) == 0;
            })) {
            seen = desktop::Shown(text->label());
            font = text->labelfont();
            size = text->labelsize();
        }
        desktop::SavePicture(box, std::string(BIN_DIR) + "/quenwick-version-summary.ppm");
        box->hide();
    });
    mnuInfoClick(*frmMainNVG);
    ASSERT_TRUE(inspect.Seen());
    // The box may wrap a long line at a blank; every line still starts a line of its own.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out(1);
        for (char c : text) {
            if (c == '\n')
                out.emplace_back();
            else
                out.back() += c;
        }
        return out;
    };
    // Tabs show as the blanks that reach the next stop.
    auto blanks = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (!((c == ' ' || c == '\t') && !out.empty() && out.back() == ' '))
                out += c == '\t' ? ' ' : c;
        return out;
    };
    const std::string want = blanks(expected);
    std::string unwrapped;
    for (const std::string& line : lines(blanks(seen))) {
        const bool continues =
            !unwrapped.empty() && unwrapped.back() == ' ' && want.find(unwrapped + line) == 0;
        unwrapped += (continues || unwrapped.empty() ? "" : "\n") + line;
    }
    EXPECT_EQ(unwrapped, want);
    // The values stand one above the other, whatever the width of their names.
    fl_font(font, size);
    std::vector<int> columns;
    for (const std::string& line : lines(seen)) {
        const size_t value = line.find(": ");
        if (value == std::string::npos) continue;
        const size_t start = line.find_first_not_of(' ', value + 1);
        if (start == std::string::npos) continue;  // the product's empty value
        columns.push_back(int(fl_width(line.c_str(), int(start))));
    }
    ASSERT_GE(columns.size(), 6u);
    for (int column : columns)
        EXPECT_NEAR(column, columns[0], fl_width(" ")) << seen;
}

// The executable's date shows in the user's date and time format, whole on the panel as every
// caption of the window, under a German locale and under the 12-hour one with the longest time.
TEST_F(QuenwickDesktop, AboutWindowShowsTheDateInTheUsersFormat) {
    BuiltLocales built({"de_DE.UTF-8", "en_US.UTF-8"});
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    const std::string exe = dir + "quenwick";
    std::filesystem::copy_file(ApplicationExeName(), exe);
    ASSERT_TRUE(SetFileTime(exe, LocalTime(2021, 3, 7, 14, 5, 8)));
    struct Case {
        const char* locale;
        const char* expected;
    } cases[] = {{"de_DE.UTF-8", "07.03.2021 14:05:08"}, {"en_US.UTF-8", "03/07/2021 02:05:08 PM"}};
    for (const Case& c : cases) {
        UserLocale user(c.locale);
        AboutFormCreate(*frmAbout, exe);
        frmAbout->Show();
        Pump();
        Fl_Widget* date = FltkWidget(frmAbout->lblDate);
        EXPECT_STREQ(date->label(), c.expected);
        int mw = 0, mh = 0;
        fl_font(date->labelfont(), date->labelsize());
        fl_measure(date->label(), mw, mh);
        Fl_Widget* panel = FltkWidget(frmAbout->Panel1);
        EXPECT_LE(date->x() + mw, panel->x() + panel->w()) << c.locale;
        for (const TControl* control : desktop::CaptionedControls(*frmAbout))
            EXPECT_EQ(desktop::CaptionCut(*control), "") << c.locale;
        desktop::SavePicture(FltkWindow(*frmAbout),
                             std::string(BIN_DIR) + "/quenwick-about-" + c.locale + ".ppm");
        frmAbout->Hide();
    }
}

// Every check box caption fits its box, the module boxes at one size, every caption shows
// whole, and the mode label is underlined: a row of ink under its text.
TEST_F(QuenwickDesktop, CaptionsFitAndTheModeIsUnderlined) {
    TfrmMainNVG& w = *frmMainNVG;
    std::vector<TCheckBox*> boxes = {&w.chkEnableNVG, &w.chkAll, &w.chkBackupMiz};
    boxes.insert(boxes.end(), w.modules.begin(), w.modules.end());
    int moduleSize = FltkWidget(*w.modules[0])->labelsize();
    for (TCheckBox* box : boxes) {
        Fl_Widget* widget = FltkWidget(*box);
        ASSERT_NE(widget, nullptr) << box->Caption;
        fl_font(widget->labelfont(), widget->labelsize());
        int mw = 0, mh = 0;
        fl_measure(widget->label(), mw, mh);
        EXPECT_LE(mw + widget->labelsize() + 4, widget->w()) << box->Caption;
    }
    for (TCheckBox* box : w.modules)
        EXPECT_EQ(FltkWidget(*box)->labelsize(), moduleSize) << box->Caption;
    // Every caption shows whole, the counts as a run leaves them whatever digit they end in.
    w.lblLineCount.Caption = "Line count = 51";
    for (int replacements = 0; replacements < 10; ++replacements) {
        w.lblReplacements.Caption = "Replacements = " + std::to_string(replacements);
        SyncAllForms();
        for (const TControl* c : desktop::CaptionedControls(w))
            EXPECT_EQ(desktop::CaptionCut(*c), "");
    }

    // The underline: the row with the longest run of ink. It spans the text's ink, give or
    // take the pixel a letter leaves beside it, and runs no further.
    for (bool night : {true, false}) {
        w.chkEnableNVG.SetChecked(night);
        chkEnableNVGMouseUp(w);
        Pump();
        Fl_Widget* ops = FltkWidget(w.lblOpsMode);
        ASSERT_NE(ops, nullptr);
        const int W = ops->w(), H = ops->h();
        auto pixels = desktop::Grab(FltkWindow(w), ops->x(), ops->y(), W, H);
        auto dark = [&](int x, int y) { return desktop::DarkPixels({pixels[size_t(y) * W + x]}); };
        int line = -1, lineLeft = 0, lineRight = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W;) {
                int end = x;
                while (end < W && dark(end, y))
                    ++end;
                if (end - x > lineRight - lineLeft + 1) line = y, lineLeft = x, lineRight = end - 1;
                x = end + 1;
            }
        ASSERT_GE(line, 0) << w.lblOpsMode.Caption;
        int inkLeft = W, inkRight = -1;
        for (int y = 0; y < line - 1; ++y)
            for (int x = 0; x < W; ++x)
                if (dark(x, y)) inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
        fl_font(ops->labelfont(), ops->labelsize());
        EXPECT_GE(lineRight - lineLeft + 1, int(fl_width(ops->label())) - 2) << ops->label();
        EXPECT_GE(lineLeft, inkLeft - 1) << ops->label();
        EXPECT_LE(lineRight, inkRight + 1) << ops->label();
        desktop::SavePicture(FltkWindow(w), std::string(BIN_DIR) + "/quenwick-main-" +
                                                (night ? "night" : "day") + ".ppm");
    }
    desktop::SavePicture(FltkWindow(w), std::string(BIN_DIR) + "/quenwick-main.ppm");
}

// Runs on archives named in right-to-left scripts, in Korean and with a combining mark: the
// status bar after each run draws the name as its letters stand on the screen (held left to
// right by an override, Arabic in joined forms), the log takes the run's lines.
TEST_F(QuenwickDesktop, ArchiveNamesInAnyScriptShowInReadingOrder) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string lro = "\u202D", pdf = "\u202C";
    struct Case {
        std::string name, asShown, picture;
    };
    const std::vector<Case> cases = {
        {"עברית", lro + "תירבע" + pdf, "hebrew"},
        {"عربي", lro + "\uFEF2\uFE91\uFEAE\uFECB" + pdf, "arabic"},
        {"한국어", "한국어", "korean"},
        {"Re\u0301union", "Re\u0301union", "combining-mark"},
    };
    Fl_Widget* bar = FltkWidget(w.barStatus);
    ASSERT_NE(bar, nullptr);
    auto grab = [&] {
        Pump();
        return desktop::Grab(FltkWindow(w), bar->x() + 2, bar->y() + 2, bar->w() - 4, bar->h() - 4);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const std::string archive = MakeArchive(c.name + ".miz", 0);
        w.UserDropFiles({archive});
        Pump();
        ASSERT_EQ(w.barStatus.SimpleText, "Processing '" + c.name + ".miz' ... done");
        EXPECT_GT(w.lstChanges.Items().Count(), 10);
        desktop::SavePicture(FltkWindow(w),
                             std::string(BIN_DIR) + "/quenwick-script-" + c.picture + ".ppm");
        const auto drawn = grab();
        EXPECT_GT(desktop::DarkPixels(drawn), 20);
        w.barStatus.SimpleText = "Processing '" + c.asShown + ".miz' ... done";
        EXPECT_TRUE(grab() == drawn) << "not in reading order";
    }
}

// Two windows in one folder, the second's drop while the first pauses in its pass: the
// second says the work folder is another run's and touches nothing; the first updates its
// archive with every entry.
TEST_F(QuenwickDesktop, SecondWindowInTheSameFolderWaitsForTheFirstRun) {
    TfrmMainNVG& first = NightVisionForAll();
    TfrmMainNVG second;
    second.iniFile = dir + "second.ini";
    FormCreate(second);  // as the program's start makes it: it takes drops
    second.sevenZipExe = kSevenZip;
    second.SetLeft(first.Left() + 60);
    second.SetTop(first.Top() + 60);
    second.Show();
    Pump();
    const std::string big = MakeArchive("big.miz", 9000);
    std::ofstream(dir + "options", std::ios::binary) << "options = {}\n";
    ASSERT_EQ(RunSevenZipIn(kSevenZip, {"a", "-tzip", "--", big, "options"}, dir).exitCode, 0);
    const std::string small = MakeArchive("small.miz", 0);
    const std::string smallBefore = ReadFileBytes(small);

    struct Drop {
        TfrmMainNVG* window;
        std::string archive;
        bool done = false;
    } drop{&second, small};
    Fl::add_timeout(
        0.0,
        [](void* data) {
            auto* d = static_cast<Drop*>(data);
            d->window->UserDropFiles({d->archive});
            d->done = true;
        },
        &drop);
    first.UserDropFiles({big});
    Pump();
    ASSERT_TRUE(drop.done);
    const int lines = second.lstChanges.Items().Count();
    ASSERT_EQ(lines, 3);
    EXPECT_EQ(second.lstChanges.Items()[0], "Ooops :( Another run is using '" + dir +
                                                "tmp-nvg-7z'; try again when it has ended :(");
    EXPECT_EQ(second.barStatus.SimpleText, "Processing 'small.miz' ... cancelled");
    EXPECT_EQ(ReadFileBytes(small), smallBefore);
    bool updated = false;
    for (int i = 0; i < first.lstChanges.Items().Count(); ++i)
        updated = updated ||
                  first.lstChanges.Items()[i] == "Updated .miz file with modified 'mission' :)";
    EXPECT_TRUE(updated);
    const std::string out = dir + "out/";
    ForceDirectories(out);
    ASSERT_EQ(RunSevenZipIn(kSevenZip, {"x", "-y", "--", big}, out).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(out + "options"), "options = {}\n");
    EXPECT_TRUE(FileExists(out + "mission"));
    EXPECT_FALSE(DirectoryExists(dir + "tmp-nvg-7z"));
    // What the user sees: the refusal on the second window's status bar and its log.
    auto* log = static_cast<Fl_Browser*>(FltkWidget(second.lstChanges));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->size(), 3);
    EXPECT_GT(desktop::DarkPixels(
                  desktop::Grab(FltkWindow(second), log->x() + 2, log->y() + 2, log->w() - 20, 20)),
              50);
    desktop::SavePicture(FltkWindow(second), std::string(BIN_DIR) + "/quenwick-second-window.ppm");
    desktop::SavePicture(FltkWindow(first), std::string(BIN_DIR) + "/quenwick-first-window.ppm");

    // The first run over, the second window's drop goes through.
    second.UserDropFiles({small});
    Pump();
    EXPECT_EQ(second.barStatus.SimpleText, "Processing 'small.miz' ... done");
    second.Hide();
    Pump();
}

// At the smallest size the window allows, the tool buttons leave the progress texts of a
// very large mission uncovered; grown again, the change log shows lines down to its last one.
TEST_F(QuenwickDesktop, SmallestWindowLeavesTheCountsUncoveredAndGrownLogStaysFilled) {
    TfrmMainNVG& w = *frmMainNVG;
    Fl_Double_Window* window = FltkWindow(w);
    w.lblLineCount.Caption = "Line count = 999999";
    w.lblReplacements.Caption = "Replacements = 99999";
    for (int i = 0; i < 150; ++i)
        AddLog(w, "change line " + std::to_string(i));
    w.lstChanges.SetItemIndex(149);
    window->size(w.Constraints.MinWidth - TForm::FrameWidth,
                 w.Constraints.MinHeight - TForm::FrameHeight);
    Pump();
    for (TLabel* label : {&w.lblLineCount, &w.lblReplacements}) {
        Fl_Widget* l = FltkWidget(*label);
        fl_font(l->labelfont(), l->labelsize());
        const int right = l->x() + int(fl_width(l->label()));
        // The text's first row of ink, read where no button can stand.
        std::vector<std::uint32_t> px = desktop::Grab(window, l->x(), l->y(), 40, l->h());
        int inkTop = 0;
        while (inkTop < l->h() &&
               !desktop::DarkPixels({px.begin() + inkTop * 40, px.begin() + (inkTop + 1) * 40}))
            ++inkTop;
        ASSERT_LT(inkTop, l->h()) << label->Caption;
        for (TSpeedButton* button : {&w.btnRepeat, &w.btnOpen, &w.btnSave, &w.btnClear}) {
            Fl_Widget* b = FltkWidget(*button);
            bool covered = right > b->x() && l->x() < b->x() + b->w() &&
                           l->y() + inkTop < b->y() + b->h() && l->y() + l->h() > b->y();
            EXPECT_FALSE(covered) << label->Caption << " under " << button->Hint;
        }
    }
    desktop::SavePicture(window, std::string(BIN_DIR) + "/quenwick-smallest.ppm");

    window->size(window->w() + 200, window->h() + 100);
    Pump();
    auto* log = static_cast<Fl_Browser*>(FltkWidget(w.lstChanges));
    EXPECT_TRUE(log->displayed(150));
    EXPECT_GT(desktop::InkAboveBottom(window, log), 50);
    desktop::SavePicture(window, std::string(BIN_DIR) + "/quenwick-grown.ppm");
}

// Every check box is drawn square like Talvora's, never round like a radio button: the
// corners of the frame around its mark are drawn.
TEST_F(QuenwickDesktop, CheckBoxesAreSquare) {
    TfrmMainNVG& w = *frmMainNVG;
    w.chkHinds.SetChecked(true);
    Pump();
    std::vector<TCheckBox*> boxes = {&w.chkEnableNVG, &w.chkAll, &w.chkBackupMiz};
    boxes.insert(boxes.end(), w.modules.begin(), w.modules.end());
    Fl_Double_Window* window = FltkWindow(w);
    for (TCheckBox* box : boxes) {
        Fl_Widget* b = FltkWidget(*box);
        const int side = b->h();  // the mark stands at the left, no wider than high
        std::vector<std::uint32_t> px = desktop::Grab(window, b->x(), b->y(), side, side);
        ASSERT_EQ(px.size(), size_t(side * side));
        const std::uint32_t background = px[0];
        auto drawn = [&](int x, int y) { return px[size_t(y * side + x)] != background; };
        auto columnDrawn = [&](int x) {
            for (int y = 0; y < side; ++y)
                if (drawn(x, y)) return true;
            return false;
        };
        // The box: the first run of drawn columns; a blank column parts it from the caption.
        int left = 0;
        while (left < side && !columnDrawn(left))
            ++left;
        int right = left;
        while (right + 1 < side && columnDrawn(right + 1))
            ++right;
        int top = side, bottom = -1;
        for (int y = 0; y < side; ++y)
            for (int x = left; x <= right; ++x)
                if (drawn(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_GT(right - left, 6) << box->Caption;
        EXPECT_EQ(right - left, bottom - top) << box->Caption;
        for (int y : {top, bottom})
            for (int x : {left, right})
                EXPECT_TRUE(drawn(x, y)) << box->Caption << " corner " << x << "," << y;
    }
    desktop::SavePicture(window, std::string(BIN_DIR) + "/quenwick-boxes.ppm");
}

// The real program's windows carry its own name as their X class, so task bars group them
// under Quenwick.
TEST(QuenwickProgram, WindowsCarryTheProgramsNameAsTheirClass) {
    if (!desktop::FltkServer()) GTEST_SKIP() << "no Xvfb";
    EXPECT_EQ(desktop::ClassOfProgramWindow(std::string(BIN_DIR) + "/quenwick",
                                            "Quenwick - Duzazu Zidar Azodararoduz for DCS World"),
              "quenwick/Quenwick");
}

namespace {

// Looks once whether the drop was confirmed, the first time a run lets events through.
struct RunSample {
    TfrmMainNVG* window = nullptr;
    desktop::XdndSource* source = nullptr;
    bool taken = false, heard = false;

    static void Look(void* data) {
        auto* s = static_cast<RunSample*>(data);
        if (s->window->running) {
            s->taken = true;
            s->heard = s->source->FinishedWithin(10);
            return;
        }
        Fl::repeat_timeout(0.001, Look, data);
    }
};

}  // namespace

// Files dropped from a drag source of another client, as from a file manager: the source
// hears that the drop is done before a long run lets events through on its way (not never),
// and while a box of the run or of the drop itself is up; the window then shows the run. A
// drop that starts a run, even one that fails, was taken as a copy; one refused with a box was
// not taken.
TEST_F(QuenwickDesktop, DropFromADragSourceIsConfirmedBeforeTheRun) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string big = MakeArchive("big one.miz", 9000);  // events pass every 2,000 lines
    desktop::XdndSource drop(FltkWindowId(w), {big});
    RunSample sample{&w, &drop};
    Fl::add_timeout(0.001, RunSample::Look, &sample);
    const bool done = desktop::PumpUntil(
        [&] { return w.barStatus.SimpleText == "Processing 'big one.miz' ... done"; });
    Fl::remove_timeout(RunSample::Look, &sample);
    ASSERT_TRUE(done);
    ASSERT_TRUE(sample.taken);
    EXPECT_TRUE(sample.heard);
    EXPECT_TRUE(drop.Accepted());
    EXPECT_EQ(drop.Action(), "XdndActionCopy");
    EXPECT_EQ(w.archivePath, big);
    Pump();
    const int lines = w.lstChanges.Items().Count();
    auto* log = static_cast<Fl_Browser*>(FltkWidget(w.lstChanges));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->size(), lines);
    EXPECT_TRUE(log->displayed(lines));
    EXPECT_GT(desktop::DarkPixels(desktop::Grab(FltkWindow(w), log->x() + 4, log->y() + 4,
                                                log->w() - 24, log->h() - 24)),
              300);
    desktop::SavePicture(FltkWindow(w), std::string(BIN_DIR) + "/quenwick-drag-source-run.ppm");

    // A run that shows a box, and a drop that is refused with one.
    ASSERT_TRUE(FileExists(MakeArchiveOf("wrong.miz", "notamission = {}\n")));
    const std::string notes = dir + "notes.txt";
    std::ofstream(notes, std::ios::binary) << "no mission here";
    CapturedDialogs beeps;  // the refused drop beeps; the boxes still show
    Dialogs().messageBox = beeps.saved.messageBox;
    for (const std::string& dropped : {dir + "wrong.miz", notes}) {
        const bool startsRun = dropped != notes;
        std::unique_ptr<desktop::XdndSource> source;
        bool heardWhileBoxUp = false;
        desktop::OnNextDialog box([&](Fl_Window* shown) {
            heardWhileBoxUp = source->FinishedWithin(10);
            desktop::SavePicture(shown, std::string(BIN_DIR) + "/quenwick-drag-source-box.ppm");
            shown->hide();
        });
        source = std::make_unique<desktop::XdndSource>(FltkWindowId(w),
                                                       std::vector<std::string>{dropped});
        ASSERT_TRUE(desktop::PumpUntil([&] { return box.Seen() && !w.running; })) << dropped;
        EXPECT_TRUE(heardWhileBoxUp) << dropped;
        EXPECT_EQ(source->Accepted(), startsRun) << dropped;
        EXPECT_EQ(source->Action(), startsRun ? "XdndActionCopy" : "") << dropped;
        EXPECT_EQ(w.archivePath, dir + "wrong.miz");  // the refused drop is taken nowhere
    }
}

namespace {

// How often the change log holds line: once per run for a run's head lines.
int TimesLogged(TfrmMainNVG& w, const std::string& line) {
    int times = 0;
    for (int i = 0; i < w.lstChanges.Items().Count(); ++i)
        times += w.lstChanges.Items()[i] == line;
    return times;
}

bool Logged(TfrmMainNVG& w, const std::string& line) {
    return TimesLogged(w, line) > 0;
}

}  // namespace

// A drop released while 7-Zip packs the first archive, of a drag the window took before, is
// refused with a beep (its source hears that it was not taken) and starts no run after it, so
// the first run's change log stays for its Save.
TEST_F(QuenwickDesktop, DropReleasedWhileSevenZipPacksStartsNoRunAfterIt) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string first = MakeArchive("first.miz", 9000);
    const std::string second = MakeArchive("second.miz", 0);
    const std::string secondBefore = ReadFileBytes(second);
    // 7-Zip as the run uses it, but packing waits until the drag source has dropped.
    const std::string packing = dir + "packing", released = dir + "released";
    const std::string wrapper = dir + "7z-wrapper";
    std::ofstream(wrapper, std::ios::binary)
        << "#!/bin/sh\n"
           "if [ \"$1\" = a ]; then\n"
           "  : > "
        << ShellQuoted(packing)
        << "\n"
           "  i=0; while [ ! -e "
        << ShellQuoted(released)
        << " ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
           "fi\n"
           "exec "
        << ShellQuoted(kSevenZip) << " \"$@\"\n";
    chmod(wrapper.c_str(), 0700);
    w.sevenZipExe = wrapper;
    CapturedDialogs beeps;
    desktop::XdndSource source(
        FltkWindowId(w), {second}, [&] { return FileExists(packing); },
        [&] { std::ofstream(released) << ""; });
    ASSERT_TRUE(desktop::PumpUntil([&] { return source.HeldTaken(); }, 20));
    w.UserDropFiles({first});
    ASSERT_TRUE(source.Dropped());
    ASSERT_TRUE(desktop::PumpUntil([&] { return source.Finished(); }, 20));
    Pump();
    EXPECT_FALSE(source.Accepted());
    EXPECT_EQ(beeps.beeps, 1);
    EXPECT_EQ(w.archivePath, first);
    EXPECT_TRUE(Logged(w, "Updated .miz file with modified 'mission' :)"));
    EXPECT_EQ(w.barStatus.SimpleText, "Processing 'first.miz' ... done");
    EXPECT_EQ(ReadFileBytes(second), secondBefore);
    desktop::SavePicture(FltkWindow(w), std::string(BIN_DIR) + "/quenwick-drop-after-run.ppm");
    // Saved now, the log is the first run's.
    w.btnSave.Click();
    const std::string saved = ReadFileBytes(dir + "first - quenwick.log");
    EXPECT_NE(saved.find("Updated .miz file with modified 'mission' :)"), std::string::npos);
}

// A drag that moves the pointer onto the window while the run's wrong-mission box is up is
// refused: the source hears "no", the release beeps, and it runs neither behind the box nor
// once the box is gone.
TEST_F(QuenwickDesktop, DropWhileARunsBoxIsUpOnlyBeeps) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string wrong = MakeArchiveOf("wrong.miz", "notamission = {}\n");
    ASSERT_TRUE(FileExists(wrong));
    const std::string good = MakeArchive("good.miz", 0);
    const std::string goodBefore = ReadFileBytes(good);
    CapturedDialogs beeps;
    Dialogs().messageBox = beeps.saved.messageBox;  // the box shows
    bool heard = false;
    desktop::OnNextDialog box([&](Fl_Window* shown) {
        desktop::XdndSource second(FltkWindowId(w), {good});
        // The release beeps once the window has seen the drag leave.
        heard = desktop::PumpUntil([&] { return second.Over() && beeps.beeps == 1; }, 20) &&
                second.Refused();
        desktop::SavePicture(shown, std::string(BIN_DIR) + "/quenwick-box-refusing-drop.ppm");
        shown->hide();
    });
    desktop::XdndSource first(FltkWindowId(w), {wrong});
    ASSERT_TRUE(desktop::PumpUntil([&] { return box.Seen() && !w.running; }));
    Pump();
    EXPECT_TRUE(heard);
    EXPECT_EQ(beeps.beeps, 1);  // the wrong mission's box has none of its own
    EXPECT_EQ(w.archivePath, wrong);
    EXPECT_EQ(w.barStatus.SimpleText, "Processing 'wrong.miz' ... done");
    EXPECT_EQ(ReadFileBytes(good), goodBefore);
    EXPECT_FALSE(Logged(w, "Mission file : 'good.miz'"));
}

// A drop from a file manager that starts no run (each kind of RefusedDrops.h) is refused: its
// source hears that the drop was not taken, a box says why (a drop of several files only sets
// the status text), and nothing changes: Save still writes beside the last archive that ran,
// and the user's files beside the names dropped (a real archive's earlier change log among
// them) stay as they were.
TEST_F(QuenwickDesktop, RefusedDropSaysWhyAndChangesNothing) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string good = MakeArchive("good.miz", 0);
    const std::string users = dir + "users/";
    ForceDirectories(users);
    PutUsersFiles(users, [](const std::string& path) {
        ::MakeArchive(path, {{"mission", Mission(0)}});
    });
    const std::map<std::string, std::string> before = FilesIn(users);
    desktop::XdndSource run(FltkWindowId(w), {good});
    ASSERT_TRUE(desktop::PumpUntil(
        [&] { return w.barStatus.SimpleText == "Processing 'good.miz' ... done"; }));
    Pump();
    EXPECT_TRUE(run.Accepted());
    CapturedDialogs beeps;
    Dialogs().messageBox = beeps.saved.messageBox;  // the boxes show
    for (const RefusedDrop& c : kRefusedDrops) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> files = c.files(users);
        const std::string box =
            c.several ? "" : "Uhm... No, a DCS World .miz file please!" + BoxAdds(c, files[0]);
        const std::string status = w.barStatus.SimpleText;
        const desktop::RefusedDropSeen seen = desktop::DropThatStartsNoRun(
            FltkWindowId(w), files, !c.several, "Uhm",
            std::string(BIN_DIR) + "/quenwick-refused-" + c.name + "-drop.ppm");
        EXPECT_TRUE(seen.finished);
        EXPECT_FALSE(seen.accepted);
        EXPECT_EQ(seen.boxShown, !c.several);
        EXPECT_TRUE(desktop::ShowsWrapped(seen.box, box));
        EXPECT_EQ(w.archivePath, good);
        EXPECT_EQ(w.barStatus.SimpleText,
                  c.several ? "Drop failure! Select one 'mission' file!" : status);
    }
    EXPECT_EQ(beeps.beeps, int(std::size(kRefusedDrops)) - 1);  // several files: no beep
    CapturedDialogs quiet;
    w.btnSave.Click();
    EXPECT_TRUE(FileExists(dir + "good - quenwick.log"));
    EXPECT_EQ(FilesIn(users), before);
}

// A Repeat whose archive cannot be opened any more says why in a box, whole, where the log
// line may be cut at the list's edge: a link put in the archive's place is named as such, not
// as a loop of links, anything else by the system's reason. One beep, and no run.
TEST_F(QuenwickDesktop, RunThatCannotOpenItsArchiveSaysWhyInABox) {
    TfrmMainNVG& w = NightVisionForAll();
    MakeArchive("other.miz", 0);
    for (const PutInItsPlace& c : kPutInItsPlace) {
        SCOPED_TRACE(c.what);
        const std::string archive = MakeArchive(std::string(c.name) + ".miz", 0);
        const desktop::RepeatMet met = desktop::RepeatAfter(
            w, archive, c.put, std::string(BIN_DIR) + "/quenwick-run-box-" + c.name + ".ppm");
        EXPECT_TRUE(desktop::ShowsWrapped(
            met.box, "Cannot open '" + archive + "': " + std::string(c.reason)));
        EXPECT_EQ(met.beeps, 1);
        EXPECT_EQ(w.barStatus.SimpleText,
                  "Processing '" + ExtractFileName(archive) + "' ... cancelled");
        EXPECT_TRUE(Logged(w, "Ooops :( Cannot open '" + archive + "': " + c.reason + " :("));
        EXPECT_FALSE(DirectoryExists(dir + "tmp-nvg-7z"));
        desktop::SavePicture(FltkWindow(w),
                             std::string(BIN_DIR) + "/quenwick-after-run-box-" + c.name + ".ppm");
    }
}

// A drop whose name holds a NUL ("notes.cfg%00.miz", as a web page may offer) names no file:
// it is refused as a drop of the wrong file (its source hears that it was not taken), and a
// Save after it replaces nothing.
TEST_F(QuenwickDesktop, DropOfANameWithANulIsRefused) {
    TfrmMainNVG& w = *frmMainNVG;
    const std::string notes = dir + "notes.cfg";
    std::ofstream(notes, std::ios::binary) << "the user's notes\n";
    CapturedDialogs dialogs;
    desktop::XdndSource source(FltkWindowId(w), {notes + std::string(1, '\0') + ".miz"});
    ASSERT_TRUE(desktop::PumpUntil([&] { return source.Finished() && !dialogs.messages.empty(); }));
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Uhm... No, a DCS World .miz file please!"});
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_FALSE(source.Accepted());
    EXPECT_EQ(w.archivePath, "");
    w.btnSave.Click();
    EXPECT_EQ(ReadFileBytes(notes), "the user's notes\n");
}

// A drag onto the main window while the Open box is up is refused: the source hears "no", the
// release beeps, the box's name field keeps what the user typed, and no run starts, neither
// then nor when the user cancels the box.
TEST_F(QuenwickDesktop, DropWhileTheOpenBoxIsUpLeavesItsFieldAlone) {
    TfrmMainNVG& w = *frmMainNVG;
    const std::string good = MakeArchive("good.miz", 0);
    const std::string goodBefore = ReadFileBytes(good);
    w.dlgOpenMission.InitialDir = dir;
    desktop::ExpectOpenBoxRefusesADrag(
        FltkWindowId(w), good, [&] { btnOpenClick(w); },
        std::string(BIN_DIR) + "/quenwick-open-box-refusing-drop.ppm");
    EXPECT_EQ(w.archivePath, "");
    EXPECT_EQ(ReadFileBytes(good), goodBefore);
    EXPECT_FALSE(Logged(w, "Mission file : 'good.miz'"));
}

// A drag onto the window while the run awaits 7-Zip is answered during the run: the source
// hears "no" to it, its release beeps while the run is still under way, and no run follows.
TEST_F(QuenwickDesktop, DropWhileSevenZipRunsIsAnsweredNoAndBeeps) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string first = MakeArchive("first.miz", 0);
    const std::string second = MakeArchive("second.miz", 0);
    const std::string secondBefore = ReadFileBytes(second);
    const desktop::DragDuringRun drag = desktop::DragWhileSevenZipExtracts(
        FltkWindowId(w), dir, kSevenZip, second, [&](const std::string& z) { w.sevenZipExe = z; },
        [&] { return w.RunUnderWay(); }, [&] { w.UserDropFiles({first}); });
    EXPECT_TRUE(drag.refused);
    EXPECT_EQ(drag.beepsInRun, 1);
    EXPECT_EQ(drag.beeps, 1);
    EXPECT_EQ(w.archivePath, first);
    EXPECT_EQ(w.barStatus.SimpleText, "Processing 'first.miz' ... done");
    EXPECT_EQ(ReadFileBytes(second), secondBefore);
    EXPECT_FALSE(Logged(w, "Mission file : 'second.miz'"));
    desktop::SavePicture(FltkWindow(w), std::string(BIN_DIR) + "/quenwick-drop-during-7z.ppm");
}

// A drag onto the main window while the About window or the About message is up is refused:
// the source hears "no", the release beeps, and no run starts.
TEST_F(QuenwickDesktop, DropWhileAboutIsUpOnlyBeeps) {
    TfrmMainNVG& w = *frmMainNVG;
    const std::string good = MakeArchive("good.miz", 0);
    const std::string goodBefore = ReadFileBytes(good);
    desktop::ExpectDragsRefusedWhileBoxesAreUp(
        FltkWindowId(w), good,
        {{"window", [&] { w.lblVarnom.UserClick(); }},
         {"message", [&] { w.UserKeyDown('A', ssCtrl | ssAlt); }}});
    EXPECT_EQ(w.archivePath, "");
    EXPECT_EQ(ReadFileBytes(good), goodBefore);
    EXPECT_FALSE(Logged(w, "Mission file : 'good.miz'"));
}

namespace {

// What the user may change in the window besides the log, to see that no command ran.
std::string SettingsOf(TfrmMainNVG& w) {
    std::string text = std::string("night ") + (w.chkEnableNVG.Checked() ? "on" : "off") +
                       ", backup " + (w.chkBackupMiz.Checked() ? "on" : "off") + ", ops mode " +
                       (w.btnOpsMode.Down() ? "down" : "up") + ", modules";
    for (TCheckBox* box : w.modules)
        text += box->Checked() ? " on" : " off";
    return text;
}

// The keys, pressed with the pointer over the change log.
desktop::GiveInput KeysOverLog(TfrmMainNVG& w, std::vector<KeySym> keys) {
    return desktop::KeysOn(w, w.lstChanges, std::move(keys));
}

// Every kind of command the window takes, as a user gives it, and the beeps each brings while
// a run is under way: a click on each kind of control and on the menu (its title, then where
// its Open item shows), a side button's click, each command key, a key that is none; the wheel
// (sideways too) and a modifier alone are no command.
std::vector<desktop::UserCommand> WindowCommands(TfrmMainNVG& w) {
    const Fl_Menu_Bar* bar = desktop::MenuBarOf(w);
    const unsigned long window = FltkWindowId(w);
    return {
        {"a click on Repeat", desktop::ClickOn(w, w.btnRepeat)},
        {"a click on Open", desktop::ClickOn(w, w.btnOpen)},
        {"a click on Save", desktop::ClickOn(w, w.btnSave)},
        {"a click on Clear", desktop::ClickOn(w, w.btnClear)},
        {"a click on Enable NVG", desktop::ClickOn(w, w.chkEnableNVG)},
        {"a click on a module", desktop::ClickOn(w, w.chkHornets)},
        {"a click on Backup", desktop::ClickOn(w, w.chkBackupMiz)},
        {"a click on the ops mode", desktop::ClickOn(w, w.btnOpsMode)},
        {"a click on the (c) label", desktop::ClickOn(w, w.lblVarnom)},
        {"a click on the log", desktop::ClickOn(w, w.lstChanges)},
        {"a click on the File menu", desktop::ClickAt(window, desktop::FirstMenuTitle(bar))},
        {"a click where its Open shows", desktop::ClickAt(window, desktop::FirstMenuItem(bar, 0))},
        {"a side button's click on Repeat", desktop::ClickOn(w, w.btnRepeat, 8)},
        {"a side button's click on a module", desktop::ClickOn(w, w.chkHornets, 9)},
        {"the wheel over the log", desktop::ClickOn(w, w.lstChanges, 5), 0},
        {"the wheel sideways over the log", desktop::ClickOn(w, w.lstChanges, 7), 0},
        {"Ctrl alone", KeysOverLog(w, {XK_Control_L}), 0},
        {"Space", KeysOverLog(w, {XK_space})},
        {"Ctrl+Alt+A", KeysOverLog(w, {XK_Control_L, XK_Alt_L, XK_a})},
        {"Ctrl+Alt+I", KeysOverLog(w, {XK_Control_L, XK_Alt_L, XK_i})},
        {"Ctrl+Alt+V", KeysOverLog(w, {XK_Control_L, XK_Alt_L, XK_v})},
    };
}

}  // namespace

// Each command given with the server's own pointer and keyboard while a run awaits 7-Zip beeps
// at once, while the run is still under way, and starts nothing, then or after the run: no
// second run, no box, no window, no change to a setting, the log or a file. The wheel and a
// modifier alone do not beep.
TEST_F(QuenwickDesktop, CommandsWhileSevenZipExtractsOnlyBeep) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string first = MakeArchive("first.miz", 0);
    CapturedDialogs dialogs;
    CapturedOpenChooser chooser;
    const std::string settings = SettingsOf(w);
    const std::vector<desktop::UserCommand> commands = WindowCommands(w);
    desktop::ClosesNewWindows windows;
    const desktop::CommandsDuringRun run = desktop::CommandsWhileSevenZipExtracts(
        dir, kSevenZip, [&](const std::string& z) { w.sevenZipExe = z; },
        [&] { return w.RunUnderWay(); }, [&] { w.UserDropFiles({first}); }, commands);
    ASSERT_NO_FATAL_FAILURE(desktop::ExpectEachCommandsBeeps(run, commands));
    EXPECT_EQ(chooser.opened, 0);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
    EXPECT_EQ(windows.Titles(), std::vector<std::string>{});
    EXPECT_EQ(SettingsOf(w), settings);
    EXPECT_EQ(w.barStatus.SimpleText, "Processing 'first.miz' ... done");
    EXPECT_TRUE(Logged(w, "Updated .miz file with modified 'mission' :)"));
    EXPECT_EQ(w.lstChanges.ItemIndex(), w.lstChanges.Items().Count() - 1);  // as after a run
    EXPECT_FALSE(FileExists(dir + "first - quenwick.log"));
    desktop::SavePicture(FltkWindow(w), std::string(BIN_DIR) + "/quenwick-commands-during-7z.ppm");
}

namespace {

// Gives commands with the server's own input from the first moment the window's run lets
// events through.
struct CommandsInRun {
    TfrmMainNVG* window = nullptr;
    std::vector<std::function<void(desktop::ServerInput&)>> commands;
    bool given = false;

    static void Give(void* data) {
        auto* self = static_cast<CommandsInRun*>(data);
        if (!self->window->running) {
            Fl::repeat_timeout(0.001, Give, data);
            return;
        }
        desktop::ServerInput input;
        self->given = input.Works();
        for (const auto& command : self->commands)
            command(input);
    }
};

}  // namespace

// Commands given while the run lets events through on its way beep at once and start nothing:
// Repeat runs no second time, a side button's click leaves a module as it was, Ctrl+Alt+A shows
// no About message in the middle of the run.
TEST_F(QuenwickDesktop, CommandsWhileTheRunLetsEventsThroughOnlyBeep) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string big = MakeArchive("big.miz", 9000);  // events pass every 2,000 lines
    const std::string settings = SettingsOf(w);
    CapturedDialogs dialogs;
    int beepsInRun = 0;
    Dialogs().beep = [&] {
        ++dialogs.beeps;
        beepsInRun += w.running;
    };
    CommandsInRun during{&w,
                         {desktop::ClickOn(w, w.btnRepeat), desktop::ClickOn(w, w.chkHornets, 9),
                          KeysOverLog(w, {XK_Control_L, XK_Alt_L, XK_a})}};
    desktop::ClosesNewWindows windows;
    Fl::add_timeout(0.001, CommandsInRun::Give, &during);
    w.UserDropFiles({big});
    Fl::remove_timeout(CommandsInRun::Give, &during);
    for (int i = 0; i < 3; ++i)
        Pump();
    ASSERT_TRUE(during.given) << "no XTest, or no event passed during the run";
    EXPECT_EQ(beepsInRun, 3);
    EXPECT_EQ(dialogs.beeps, 3);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
    EXPECT_EQ(windows.Titles(), std::vector<std::string>{});
    EXPECT_EQ(SettingsOf(w), settings);
    EXPECT_EQ(w.barStatus.SimpleText, "Processing 'big.miz' ... done");
    EXPECT_EQ(TimesLogged(w, "Mission file : 'big.miz'"), 1);
}

// While a run's box is up, a click on the window (with the left or a side button) beeps and
// starts nothing, and a click on the box's own button still closes it, also after a press
// another client sent the window alone.
TEST_F(QuenwickDesktop, ClickOnTheWindowWhileARunsBoxIsUpOnlyBeeps) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string wrong = MakeArchiveOf("wrong.miz", "notamission = {}\n");
    ASSERT_TRUE(FileExists(wrong));
    const unsigned long window = FltkWindowId(w);
    const desktop::Spot spot = desktop::MiddleOf(FltkWidget(w.chkBackupMiz));
    const std::pair<const char*, desktop::GiveInput> clicks[] = {
        {"a left click", desktop::ClickAt(window, spot)},
        {"a side button's click", desktop::ClickAt(window, spot, 9)},
        {"a press sent alone", desktop::PressSentTo(window, spot)}};
    for (const auto& [click, give] : clicks) {
        SCOPED_TRACE(click);
        const bool checked = w.chkBackupMiz.Checked();
        const desktop::ClicksOnARunsBox met = desktop::ClicksWhileARunsBoxIsUp(
            window, spot, give, "OK", [&] { w.UserDropFiles({wrong}); });
        EXPECT_TRUE(met.boxSeen);
        EXPECT_EQ(met.beeps, 1);
        EXPECT_TRUE(met.closedByItsButton);
        EXPECT_EQ(w.chkBackupMiz.Checked(), checked);
        EXPECT_FALSE(w.RunUnderWay());
        EXPECT_EQ(TimesLogged(w, "Mission file : 'wrong.miz'"), 1);
    }
}

// A press another client sends to Repeat alone while a run awaits 7-Zip beeps like a click,
// and its release, which never comes, takes none of the user's next click after the run: that
// click on Repeat runs again.
TEST_F(QuenwickDesktop, APressSentAloneDuringARunLeavesTheNextClickWhole) {
    TfrmMainNVG& w = NightVisionForAll();
    const std::string first = MakeArchive("first.miz", 0);
    const std::vector<desktop::UserCommand> commands = {
        {"a press sent alone to Repeat",
         desktop::PressSentTo(FltkWindowId(w), desktop::MiddleOf(FltkWidget(w.btnRepeat)))}};
    const desktop::CommandsDuringRun run = desktop::CommandsWhileSevenZipExtracts(
        dir, kSevenZip, [&](const std::string& z) { w.sevenZipExe = z; },
        [&] { return w.RunUnderWay(); }, [&] { w.UserDropFiles({first}); }, commands);
    ASSERT_NO_FATAL_FAILURE(desktop::ExpectEachCommandsBeeps(run, commands));
    desktop::ServerInput input;
    desktop::ClickOn(w, w.btnRepeat)(input);
    EXPECT_TRUE(desktop::PumpUntil([&] { return desktop::SevenZipExtractions(dir) == 2; }, 10));
    Pump();
    EXPECT_FALSE(w.RunUnderWay());
    EXPECT_EQ(w.barStatus.SimpleText, "Processing 'first.miz' ... done");
}

// Each window the program shows, never touched, after a run and after a resize, sends the X
// server nothing and never wakes the program while nothing in it changes.
TEST_F(QuenwickDesktop, OpenWindowsSendTheServerNothingWhileNothingChanges) {
    TfrmMainNVG& w = *frmMainNVG;
    auto closeForm = [](TForm& form) { return [&form](Fl_Window*) { form.Close(); }; };
    auto picture = [&](const std::string& when) {
        desktop::SavePicture(FltkWindow(w),
                             std::string(BIN_DIR) + "/quenwick-idle-" + when + ".ppm");
    };
    desktop::ExpectIdle("the main window, just shown");
    picture("start");
    desktop::ExpectIdleWhileUp(
        "About", [&] { w.lblVarnom.UserClick(); }, closeForm(*frmAbout));
    desktop::ExpectIdleWhileUp(
        "the About message", [&] { w.mnuAbout.Click(); }, [](Fl_Window* box) { box->hide(); });
    desktop::ExpectIdleWhileUp(
        "the instructions", [&] { w.mnuInstructions.Click(); }, closeForm(*frmInstructions));

    NightVisionForAll();
    w.UserDropFiles({MakeArchiveOf("hornets.miz",
                                   "mission = \n{\n"
                                   "\t\t\t\t\t[\"HelmetMountedDevice\"] = 1,\n"
                                   "\t\t\t\t[\"type\"] = \"FA-18C_hornet\",\n"
                                   "} -- end of mission\n")});
    ASSERT_FALSE(w.running);
    ASSERT_GT(w.lstChanges.Items().Count(), 5);
    desktop::ExpectIdle("after a run");
    picture("run");

    Fl_Double_Window* window = FltkWindow(w);
    window->size(window->w() + 120, window->h() + 80);
    desktop::ExpectIdle("after the window grew");
    picture("resized");
}
