// The windows of Quenwick without a desktop: settings, the day/night display, the module
// dialogs.messages, keyboard commands, the About and Instructions windows and the required-modules
// dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AboutNVG.h"
#include "CapturedDialogs.h"
#include "Dialogs.h"
#include "FileUtils.h"
#include "IniFiles.h"
#include "InstrNVG.h"
#include "LocaleSupport.h"
#include "MainNVG.h"
#include "NvgPictures.h"
#include "ReqMods.h"
#include "ResultRights.h"
#include "SysUtils.h"
#include "TestSupport.h"

namespace {

// Each test gets a fresh folder holding quenwick.ini. The main and Instructions windows share that
// file, modal showings are recorded instead of waiting for a user, and the global form pointers
// lead to the fixture's own forms, so handlers that reach frmAbout, frmInstructions or frmReqMods
// act on forms the test can inspect.
class Windows : public testing::Test {
  protected:
    // The order matters: the ini path must be set before any FormCreate reads it, and the global
    // pointers must be in place before a handler uses them.
    void SetUp() override {
        dir = MakeTempFolder(testing::TempDir() + "nvg_windows_");
        ini = dir + "quenwick.ini";
        w.iniFile = ini;
        instructions.iniFile = ini;
        Application->ModalHandler = [this](TForm& form) { modals.push_back(&form); };
        frmAbout = &about;
        frmInstructions = &instructions;
        frmReqMods = &reqMods;
    }
    // The handler captures this and the pointers lead to fixture members, so both are cleared
    // before the fixture and its forms are destroyed; the folder is deleted last, after anything
    // written into it.
    void TearDown() override {
        Application->ModalHandler = nullptr;
        frmAbout = nullptr;
        frmInstructions = nullptr;
        frmReqMods = nullptr;
        DeleteDirectoryTree(dir);
    }
    // The whole file is replaced, and the temporary stream closes at the end of the statement, so
    // the text is complete on disk before the next FormCreate reads it.
    void WriteIni(const std::string& text) { std::ofstream(ini) << text; }
    // The file's lines without line ends and empty lines.
    std::string ReadIni() {
        std::ifstream in(ini);
        std::string out, line;
        while (std::getline(in, line)) {
            // A trailing carriage return is dropped so a file written with CRLF line ends compares
            // equal to the "\n"-joined expected text: "Top=20\r\n" becomes "Top=20\n".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) out += line + "\n";
        }
        return out;
    }

    // Names are appended to dir directly, as in dir + "quenwick.ini", and every file a test makes
    // lives under it.
    std::string dir, ini;
    // The messages and beeps the code under test gives collect here in order, so tests count and
    // compare them instead of seeing a box.
    CapturedDialogs dialogs;
    std::vector<TForm*> modals;
    TfrmAbout about;
    TfrmInstructions instructions;
    TfrmReqMods reqMods;
    TfrmMainNVG w;
};

// The result always ends in a path delimiter. It falls back to "/" when HOME is unset or empty, so
// HOME=/home/u gives "/home/u/" and an empty HOME gives "/".
std::string Home() {
    const char* home = std::getenv("HOME");
    return IncludeTrailingPathDelimiter(home && *home ? home : "/");
}

}  // namespace

// The fresh folder holds no ini file, so every value checked here is a default.
TEST_F(Windows, FirstStartWithoutSettings) {
    FormCreate(w);
    EXPECT_EQ(w.Left(), 229);
    EXPECT_EQ(w.Top(), 107);
    EXPECT_EQ(w.ClientWidth(), 577);
    EXPECT_EQ(w.ClientHeight(), 525);
    EXPECT_TRUE(w.chkEnableNVG.Checked());
    EXPECT_EQ(w.lblOpsMode.Caption, "Night Ops");
    EXPECT_EQ(w.btnOpsMode.Hint, "Configured for night operation (NVG)");
    EXPECT_EQ(w.btnOpsMode.Glyph.Pixels, NightGlyph().Pixels);
    EXPECT_FALSE(w.chkBackupMiz.Checked());  // designed checked, the settings say no
    EXPECT_TRUE(NoModuleChecked(w));
    EXPECT_FALSE(w.chkAll.Checked());
    EXPECT_TRUE(w.chkAll.Enabled());
    // With no LastUsed key, both the remembered folder and the Open dialog's start folder are the
    // home folder.
    EXPECT_EQ(w.missionPath, Home());
    EXPECT_EQ(w.dlgOpenMission.InitialDir, Home());
    EXPECT_TRUE(w.AcceptFiles);
    // The log opens with the 7-Zip search and ends with an empty line.
    ASSERT_GE(w.lstChanges.Items().Count(), 3);
    EXPECT_EQ(w.lstChanges.Items()[0], "Searching a 7-Zip installation ...");
    EXPECT_EQ(w.lstChanges.Items()[w.lstChanges.Items().Count() - 1], "");
}

TEST_F(Windows, SettingsReadAndWritten) {
    struct Case {
        std::string ini;
        bool allChecked, allEnabled;
        std::string missionPath;
    } cases[] = {
        {"[NVG]\nApplyToAll=1\nApplyToHornets=1\nApplyToVipers=1\nApplyToHarriers=1\n"
         "ApplyToEagles=1\nApplyToMirages=1\nApplyToHinds=1\nApplyToApaches=1\n"
         "ApplyToSkyhawks=1\nApplyToPhantoms=1\n[PATH]\nLastUsed=\n",
         true, false, "/"},
        {"[NVG]\nApplyToAll=1\nApplyToHornets=1\nApplyToVipers=1\nApplyToHarriers=1\n"
         "ApplyToEagles=1\nApplyToMirages=1\nApplyToHinds=1\nApplyToApaches=1\n"
         "ApplyToSkyhawks=0\nApplyToPhantoms=1\n[PATH]\nLastUsed=/m/\n",
         true, true, "/m/"},
        {"[NVG]\nApplyToAll=x\nEnableNVG=0\n", false, true, Home()},
    };
    // A new window is made for each case, so nothing read in one case carries into the next. In
    // case one all nine modules are on, so chkAll is checked and disabled and the empty LastUsed
    // gives "/". In case two Skyhawks is off, so chkAll stays checked but enabled. In case three
    // "x" does not count as on, and an absent LastUsed gives the home folder.
    for (const Case& c : cases) {
        WriteIni(c.ini);
        TfrmMainNVG win;
        win.iniFile = ini;
        FormCreate(win);
        EXPECT_EQ(win.chkAll.Checked(), c.allChecked) << c.ini;
        EXPECT_EQ(win.chkAll.Enabled(), c.allEnabled) << c.ini;
        EXPECT_EQ(win.missionPath, c.missionPath) << c.ini;
    }
    // The last case: day operation.
    WriteIni("[NVG]\nEnableNVG=0\n[MAIN]\nTop=20\nLeft=30\nWidth=640\nHeight=700\nBackupMiz=1\n");
    // This reads the day-operation file into the fixture's own window, whose size and place are
    // then checked against the file.
    FormCreate(w);
    EXPECT_EQ(w.lblOpsMode.Caption, "Day Ops");
    EXPECT_EQ(w.btnOpsMode.Hint, "Configured for day operation (JHMCS, if applicable)");
    EXPECT_EQ(w.btnOpsMode.Glyph.Pixels, DayGlyph().Pixels);
    EXPECT_EQ(w.Top(), 20);
    EXPECT_EQ(w.Left(), 30);
    EXPECT_EQ(w.Width(), 640);
    EXPECT_EQ(w.Height(), 700);
    EXPECT_TRUE(w.chkBackupMiz.Checked());

    // Written back at close in table order, Skyhawks with a capital H; read again the same.
    std::remove(ini.c_str());
    w.chkSkyhawks.SetChecked(true);
    w.missionPath = "/missions/";
    // The ini was removed just before, so everything in it comes from this close. The close also
    // stops the window taking dropped files.
    FormClose(w);
    EXPECT_FALSE(w.AcceptFiles);
    // Keys come out in the program's own order, Height before Width, whatever order the file that
    // was read held them in.
    EXPECT_EQ(ReadIni(),
              "[MAIN]\nTop=20\nLeft=30\nHeight=700\nWidth=640\nBackupMiz=1\n"
              "[NVG]\nEnableNVG=0\nApplyToAll=0\nApplyToHornets=0\nApplyToVipers=0\n"
              "ApplyToHarriers=0\nApplyToEagles=0\nApplyToMirages=0\nApplyToHinds=0\n"
              "ApplyToApaches=0\nApplyToSkyHawks=1\nApplyToPhantoms=0\n"
              "[PATH]\nLastUsed=/missions/\n");
    TfrmMainNVG again;
    again.iniFile = ini;
    FormCreate(again);
    EXPECT_TRUE(again.chkSkyhawks.Checked());
    EXPECT_EQ(again.missionPath, "/missions/");

    // A folder whose name holds line breaks is not remembered: its name would write lines of
    // its own into the file.
    const std::string before = ReadIni();
    // The name carries line breaks, a section header and a second LastUsed. The close must leave
    // the file byte for byte as it was, so the earlier folder stays and chkAll stays off.
    again.missionPath = "/m/x\r\n[NVG]\r\nApplyToAll=1\r\n[PATH]\nLastUsed=/etc/\n";
    FormClose(again);
    EXPECT_EQ(ReadIni(), before);
    TfrmMainNVG third;
    third.iniFile = ini;
    FormCreate(third);
    // Reading the file again proves that neither the injected LastUsed nor ApplyToAll=1 landed.
    EXPECT_EQ(third.missionPath, "/missions/");
    EXPECT_FALSE(third.chkAll.Checked());
}

TEST_F(Windows, ModuleBoxesKeepApplyToAllInStep) {
    FormCreate(w);
    w.Show();
    // Every module is clicked except Phantoms, so chkAll must stay off until the last box is
    // clicked.
    for (TCheckBox* box : w.modules)
        if (box != &w.chkPhantoms) box->UserClick();
    EXPECT_FALSE(w.chkAll.Checked());
    EXPECT_FALSE(AllModulesChecked(w));
    w.chkPhantoms.UserClick();  // the last clear box
    EXPECT_TRUE(w.chkAll.Checked());
    // Once every module is checked, chkAll is disabled, so it cannot be cleared by hand. Clearing
    // any one module, Hinds below, enables it again.
    EXPECT_FALSE(w.chkAll.Enabled());
    EXPECT_TRUE(AllModulesChecked(w));
    w.chkHinds.UserClick();
    EXPECT_FALSE(w.chkAll.Checked());
    EXPECT_TRUE(w.chkAll.Enabled());

    w.chkAll.UserClick();  // checks the rest
    EXPECT_TRUE(AllModulesChecked(w));
    EXPECT_FALSE(w.chkAll.Enabled());
    EXPECT_EQ(w.barStatus.SimpleText, "");
    // The click alone leaves the status bar empty; only the mouse-up handler writes the "all
    // selected" text.
    chkAllMouseUp(w);
    EXPECT_EQ(w.barStatus.SimpleText, "All modules are selected");

    // The space bar toggles the mode box without the display; the next mouse-up shows it.
    w.chkEnableNVG.UserKeyPress(VK_SPACE, 0);
    // The space bar changes the check state while the label still reads Night Ops. The two clicks
    // that follow first restore the check and then clear it, and only the click path updates the
    // label.
    EXPECT_FALSE(w.chkEnableNVG.Checked());
    EXPECT_EQ(w.lblOpsMode.Caption, "Night Ops");
    w.chkEnableNVG.UserClick();
    EXPECT_TRUE(w.chkEnableNVG.Checked());
    w.chkEnableNVG.UserClick();
    EXPECT_EQ(w.lblOpsMode.Caption, "Day Ops");

    // The mode button only shows the mode: it never stays down.
    w.btnOpsMode.UserClick();
    EXPECT_FALSE(w.btnOpsMode.Down());
}

TEST_F(Windows, KeyboardCommands) {
    FormCreate(w);
    w.Show();
    about.lblVersion.Caption = "9.8.7";
    // The About text takes its version from about.lblVersion, which was set just above, so the
    // expected message can be built with AboutMessage("9.8.7").
    w.UserKeyDown('A', ssCtrl | ssAlt);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], AboutMessage("9.8.7"));
    EXPECT_NE(dialogs.messages[0].find("\nVersion: 9.8.7\nUser: "), std::string::npos);
    EXPECT_NE(
        dialogs.messages[0].find("\n\nChanges:\n - Incorporation of Heatblur's Phantom F-4E.\n"
                                 " - User option for backing up the original miz archive."),
        std::string::npos);
    // An extra Shift still opens the Instructions. Ctrl+Alt+V shows the About window itself, not
    // the message.
    w.UserKeyDown('I', ssCtrl | ssAlt | ssShift);
    w.UserKeyDown('V', ssCtrl | ssAlt);
    EXPECT_EQ(modals, (std::vector<TForm*>{&instructions, &about}));
    for (WORD key : {WORD('A'), WORD('I'), WORD('V')}) {
        w.UserKeyDown(key, ssCtrl);
        w.UserKeyDown(key, ssAlt);
    }
    w.UserKeyDown(VK_NUMPAD0 + 1, ssCtrl | ssAlt);
    w.UserKeyDown(VK_F1, ssCtrl | ssAlt);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(modals.size(), 2u);
    // The About label and the Exit item.
    w.lblVarnom.UserClick();
    EXPECT_EQ(modals.back(), &about);
}

// The handlers both programs share, wired to this window's own controls.
TEST_F(Windows, MenuItemsAndAboutButtonReachTheSharedHandlers) {
    AddLog(w, "a");
    // AddLog put one line in the log, and the menu's Clear leaves none.
    w.mnuClear.UserClick();  // forwards to btnClear
    EXPECT_EQ(w.lstChanges.Items().Count(), 0);
    w.mnuInstructions.UserClick();
    EXPECT_EQ(modals, (std::vector<TForm*>{&instructions}));
    // About is shown first so that the hiding done by its Button1 can be seen.
    about.Show();
    about.Button1.UserClick();
    EXPECT_FALSE(about.Visible());
    w.Show();
    // Exit closes the window through the same close path as FormClose, so the ini gets its [MAIN]
    // section.
    w.mnuExit.UserClick();
    EXPECT_FALSE(w.Visible());
    EXPECT_NE(ReadIni().find("[MAIN]\n"), std::string::npos);  // the close saved the settings
}

TEST_F(Windows, SaveBeforeAnyArchiveWritesNothing) {
    // Neither the last used folder nor the current one gets a nameless log.
    w.missionPath = dir;
    // The current folder is switched to dir, so a log written under a relative name would also
    // appear there. It is restored before the checks so later tests run in the usual folder.
    const std::string before = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(dir));
    AddLog(w, "a");
    btnSaveClick(w);
    SetCurrentDir(before);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_TRUE(dialogs.messages.empty());
    // The log holds the added "a" and the refusal line, nothing more.
    ASSERT_EQ(w.lstChanges.Items().Count(), 2);
    EXPECT_EQ(w.lstChanges.Items()[1], "Not saved: no mission archive yet :(");
}

TEST_F(Windows, TheChangeLogGivesNoRightTheArchiveLacks) {
    const std::string archive = dir + "raid.miz", log = dir + "raid - quenwick.log";
    std::ofstream(archive) << "archive";
    w.archivePath = archive;
    // Each table case gives a umask, the archive's mode and the mode the saved log must get.
    for (const ResultRightsCase& c : kResultRightsCases) {
        SCOPED_TRACE(ResultRightsTrace(c));
        UmaskGuard mask(c.mask);
        chmod(archive.c_str(), c.archive);
        TakePlace(w.place, archive);
        // The earlier case's log is removed so this case's mode comes from a newly created file.
        std::filesystem::remove(log);
        btnSaveClick(w);
        EXPECT_EQ(ModeOf(log), static_cast<int>(c.saved));
    }

    // An earlier log that all may read is replaced by a private one.
    UmaskGuard mask(022);
    chmod(log.c_str(), 0666);
    chmod(archive.c_str(), 0600);
    TakePlace(w.place, archive);
    btnSaveClick(w);
    EXPECT_EQ(ModeOf(log), 0600);

    // Another user's link in a shared folder leads to the runner's private archive.
    const std::string secret = dir + "private/secret.miz", link = dir + "team/raid.miz";
    std::filesystem::create_directories(dir + "private");
    std::filesystem::create_directories(dir + "team");
    std::ofstream(secret) << "archive";
    chmod(secret.c_str(), 0600);
    // The log lands beside the link in team/, with the 0600 of the file the link leads to, and the
    // link itself stays a link.
    std::filesystem::create_symlink(secret, link);
    w.archivePath = link;
    TakePlace(w.place, link);
    btnSaveClick(w);
    EXPECT_EQ(ModeOf(dir + "team/raid - quenwick.log"), 0600);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(Windows, TheChangeLogIsReadOnlyByThoseWhoMayReadTheArchive) {
    // The three callbacks place the archive, save, and name the files a save produces. A non-empty
    // answer means the sharing could not be arranged here, and the test is skipped.
    const std::string why = CheckResultSharing(
        dir + "sharing", "raid.miz",
        {[&](const std::string& archive) {
             w.archivePath = archive;
             TakePlace(w.place, archive);
         },
         [&](const std::string&) { btnSaveClick(w); },
         [](const std::string& archive) {
             return std::vector<std::string>{ChangeFileExt(archive, " - quenwick.log")};
         }});
    if (!why.empty()) GTEST_SKIP() << "not arranged here: " << why;
}

TEST_F(Windows, TheChangeLogNeverReplacesTheArchive) {
    const std::string log = dir + "raid - quenwick.log";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string archive;
    };
    // In both cases the log's path and the archive are one file: once through a symbolic link
    // named raid.miz, once through a hard link.
    const Case cases[] = {
        // The chosen link leads to an archive that bears the log's name.
        {"a link to a file named as the log",
         [&] {
             std::ofstream(log) << "archive";
             std::filesystem::create_symlink("raid - quenwick.log", dir + "raid.miz");
         },
         log},
        {"the log's name as a second name of the archive",
         [&] {
             std::ofstream(dir + "raid.miz") << "archive";
             std::filesystem::create_hard_link(dir + "raid.miz", log);
         },
         dir + "raid.miz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        w.archivePath = dir + "raid.miz";
        TakePlace(w.place, w.archivePath);
        AddLog(w, "a change");
        btnSaveClick(w);
        // Both paths still read "archive", so the save wrote nothing into the shared file.
        EXPECT_EQ(ReadFileBytes(c.archive), "archive");
        EXPECT_EQ(ReadFileBytes(log), "archive");
        ASSERT_GT(w.lstChanges.Items().Count(), 0);
        EXPECT_EQ(w.lstChanges.Items()[w.lstChanges.Items().Count() - 1],
                  "Not saved: '" + log + "' is the archive itself :(");
        EXPECT_TRUE(dialogs.messages.empty());
        // Both names are removed so the next case's create_symlink or create_hard_link does not
        // fail on a name that already exists.
        std::filesystem::remove(log);
        std::filesystem::remove(dir + "raid.miz");
    }
}

TEST_F(Windows, AboutShowsTheVersionBlock) {
    // The test program carries Quenwick's version block.
    AboutFormCreate(about, ApplicationExeName());
    EXPECT_EQ(about.lblProductname.Caption, "");
    EXPECT_EQ(about.lblVersion.Caption, "2.2.2.214");
    EXPECT_EQ(about.lblDescription.Caption,
              "Activation/deactivation of NVG helmet sensor/visor equipment in a DCS World "
              "mission.");
    EXPECT_EQ(about.lblComment.Caption,
              "Incorporation of Heatblur's Phantom F-4E (released with DCS 2.9.5.55300). \n"
              "New user option for backing up the original miz archive.");
    EXPECT_FALSE(about.lblCopyright.Caption.empty());
    EXPECT_FALSE(about.lblAuthor.Caption.empty());
    EXPECT_EQ(about.lblFilename.Caption, ExtractFileName(ApplicationExeName()));
    EXPECT_FALSE(about.lblDate.Caption.empty());
    EXPECT_EQ(about.Caption, "About quenwick_tests");
    EXPECT_EQ(AboutVersionCaption(), "2.2.2.214");
    // Its own picture, a JPEG.
    ASSERT_GE(about.Image1.Picture.Data.size(), 4u);
    EXPECT_EQ(about.Image1.Picture.Format, "jpeg");
    EXPECT_EQ(about.Image1.Picture.Data[0], 0xFF);
    EXPECT_EQ(about.Image1.Picture.Data[1], 0xD8);
}

// The executable's date shows to two seconds, as the archive's date does.
TEST_F(Windows, AboutShowsTheExecutablesDateToTwoSeconds) {
    DecimalSeparatorGuard english;
    const std::string exe = dir + "quenwick";
    std::filesystem::copy_file(ApplicationExeName(), exe);
    // The file time is set to 11:11:13 and shown as 11:11:12: the seconds drop to the even second
    // below.
    ASSERT_TRUE(SetFileTime(exe, LocalTime(2024, 11, 11, 11, 11, 13)));
    AboutFormCreate(about, exe);
    EXPECT_EQ(about.lblVersion.Caption, "2.2.2.214");
    EXPECT_EQ(about.lblDate.Caption, "2024-11-11 11:11:12");
}

// The date shows in the user's short date and long time format, the time left out at midnight.
TEST_F(Windows, AboutShowsTheExecutablesDateInTheUsersFormat) {
    // The C locale shows the short date as mm/dd/yy. With the even-second rounding, 00:00:01
    // becomes midnight, so only the date shows, as for 00:00:00.
    struct Case {
        const char* locale;
        int hour, minute, second;
        const char* expected;
    } cases[] = {
        {"de_DE.UTF-8", 14, 5, 8, "07.03.2021 14:05:08"},
        {"C", 14, 5, 8, "03/07/21 14:05:08"},
        {"de_DE.UTF-8", 0, 0, 0, "07.03.2021"},
        {"C", 0, 0, 1, "03/07/21"},  // to two seconds: midnight
    };
    // The German case needs that locale built; without it the test is skipped and names what is
    // absent.
    BuiltLocales built({"de_DE.UTF-8"});
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    const std::string exe = dir + "quenwick";
    std::filesystem::copy_file(ApplicationExeName(), exe);
    for (const Case& c : cases) {
        UserLocale user(c.locale);
        ASSERT_TRUE(SetFileTime(exe, LocalTime(2021, 3, 7, c.hour, c.minute, c.second)));
        AboutFormCreate(about, exe);
        EXPECT_EQ(about.lblDate.Caption, c.expected) << c.locale;
    }
}

TEST_F(Windows, InstructionsTextAndPlace) {
    // The text holds 21 lines: a title, 19 lines of instructions and a closing empty line.
    instructions.OnCreate(&instructions);
    const TStringList& lines = instructions.lstInstructions.Lines();
    ASSERT_EQ(lines.Count(), 21);
    EXPECT_EQ(lines[0], "Quenwick");
    EXPECT_EQ(lines[20], "");
    EXPECT_TRUE(EndsStr("'myMission.20241111_111111').", lines[19]));

    // The first showing puts the window at Left 268. Bounds set while it is shown are kept across
    // the Close, so the next Show puts back 10, 20, 700, 500 over the SetBounds(0, 0, 600, 450)
    // made while it was hidden.
    instructions.Show();
    EXPECT_EQ(instructions.Left(), 268);
    instructions.SetBounds(10, 20, 700, 500);
    instructions.Close();
    instructions.SetBounds(0, 0, 600, 450);
    instructions.Show();
    EXPECT_EQ(instructions.Left(), 10);
    EXPECT_EQ(instructions.Top(), 20);
    EXPECT_EQ(instructions.Width(), 700);
    EXPECT_EQ(instructions.Height(), 500);
}

TEST_F(Windows, RequiredModulesDialog) {
    // Empty: the two check buttons do nothing; each answer still ends the dialog.
    btnCheckAllClick(reqMods);
    btnUncheckAllClick(reqMods);
    // Each handler presses one button, so ShowModal returns that button's result: No Change gives
    // mrCancel and Remove Checked gives mrOk.
    Application->ModalHandler = [](TForm& f) { static_cast<TfrmReqMods&>(f).btnNoChange.Click(); };
    EXPECT_EQ(reqMods.ShowModal(), mrCancel);
    Application->ModalHandler = [](TForm& f) {
        static_cast<TfrmReqMods&>(f).btnRemoveChecked.Click();
    };
    EXPECT_EQ(reqMods.ShowModal(), mrOk);

    reqMods.chkReqMods.Items().Add("a");
    reqMods.chkReqMods.Items().Add("b");
    reqMods.chkReqMods.SetChecked(1, true);
    btnCheckAllClick(reqMods);
    EXPECT_TRUE(reqMods.chkReqMods.Checked(0) && reqMods.chkReqMods.Checked(1));
    btnUncheckAllClick(reqMods);
    EXPECT_FALSE(reqMods.chkReqMods.Checked(0) || reqMods.chkReqMods.Checked(1));
    reqMods.chkReqMods.SetChecked(0, true);
    EXPECT_EQ(reqMods.ShowModal(), mrOk);  // the list and its marks stay
    EXPECT_EQ(reqMods.chkReqMods.Items().Count(), 2);
    EXPECT_TRUE(reqMods.chkReqMods.Checked(0));
    // No Change empties the list and sets the cancel result without any modal showing.
    btnNoChangeClick(reqMods);
    EXPECT_EQ(reqMods.chkReqMods.Items().Count(), 0);
    EXPECT_EQ(reqMods.ModalResult, mrCancel);
}

TEST_F(Windows, PortableSevenZipFolder) {
    std::vector<std::string> answers;
    // The stub answers with the last entry of answers, which each step sets before calling the
    // handler.
    Dialogs().inputQuery = [&](const std::string& caption, const std::string& prompt,
                               std::string& value) {
        EXPECT_EQ(caption.rfind("Path to 7-Zip Portable (", 0), 0u);
        EXPECT_EQ(prompt, "Enter the path to the main 7-Zip folder");
        value = answers.back();
        return true;
    };
    answers = {dir + "none"};
    mnuPathTo7ZipClick(w);
    // The window was never created through FormCreate, so its log starts empty and each error
    // takes the next index.
    EXPECT_EQ(w.lstChanges.Items()[0], "Error: Path '" + dir + "none' not found, please retry.");
    ForceDirectories(dir + "p/App/7-Zip64");
    answers = {dir + "p"};
    mnuPathTo7ZipClick(w);
    // The executable is looked for at <folder>/App/7-Zip64/7z. The folder now exists but the file
    // does not.
    EXPECT_EQ(w.lstChanges.Items()[1], "Error: Executable '" + dir +
                                           "p/App/7-Zip64/7z' not found, check 7-Zip Portable "
                                           "installation.");
    std::ofstream(dir + "p/App/7-Zip64/7z") << "x";
    // With the file in place, the same answer sets sevenZipExe and says so in a message.
    mnuPathTo7ZipClick(w);
    EXPECT_EQ(w.sevenZipExe, dir + "p/App/7-Zip64/7z");
    EXPECT_EQ(dialogs.messages.back(), "7-Zip exe set to '" + dir + "p/App/7-Zip64/7z'");
}

// Two handlers no control reaches, called directly.
TEST_F(Windows, HandlersWithoutAControl) {
    // Called directly, the handler gives the BINGO message and one beep.
    chkAllClick(w);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"BINGO!"});
    EXPECT_EQ(dialogs.beeps, 1);

    AboutFormCreate(about, ApplicationExeName());
    about.lblDate.Caption = "2024-11-11 11:11:11";
    // The summary is built from the About labels, and the date caption was overwritten above, so
    // the Date/Time line is known in advance.
    mnuInfoClick(w);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1],
              "Program Version Information:\n\n"
              "Product:\t\n"
              "Description:\tActivation/deactivation of NVG helmet sensor/visor equipment in a "
              "DCS World mission.\n"
              "Executable:\t" +
                  ExtractFileName(ApplicationExeName()) +
                  "\n"
                  "Date/Time:\t2024-11-11 11:11:11\n"
                  "Version:\t\t2.2.2.214\n"
                  "Copyright:\t" +
                  about.lblCopyright.Caption +
                  "\n"
                  "Comments:\tIncorporation of Heatblur's Phantom F-4E (released with DCS "
                  "2.9.5.55300). \nNew user option for backing up the original miz archive.\n"
                  "Author:\t\t" +
                  about.lblAuthor.Caption);
    // The summary adds no beep, so the count stays at the one from chkAllClick.
    EXPECT_EQ(dialogs.beeps, 1);
}
