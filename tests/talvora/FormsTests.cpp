// Talvora's four windows, headless: start-up and settings, keys and menus, drops on the
// main window, the Mission Descriptions, About and Instructions windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FrmAbout.h"
#include "FrmInstructions.h"
#include "FrmMainMizCont.h"
#include "FrmMizDescr.h"
#include "Glyphs.h"
#include "IniFiles.h"
#include "LocaleSupport.h"
#include "MainSettings.h"
#include "NamedMutex.h"
#include "SaveResults.h"
#include "ShellTestSupport.h"
#include "TalvoraIni.h"
#include "TheatreAirbases.h"
#include "WindowList.h"

namespace fs = std::filesystem;

namespace {

// Ctrl+Alt is the modifier pair of the main window's command keys; Shift+Alt alone selects the
// trace and track switches.
constexpr TShiftState kCtrlAlt = ssCtrl | ssAlt;

// Each test gets its own temporary folder and settings file path, captures its message and error
// boxes, and records the names of forms shown modally so that they return at once instead of
// blocking.
class Forms : public ::testing::Test {
  protected:
    TempFolder t;
    CapturedDialogs dialogs;
    // Names of the forms passed to the modal handler, in the order they were shown;
    // InstructionsKeepTheirPlace swaps that handler for one that moves and cancels the form.
    std::vector<std::string> modalShown;

    void SetUp() override {
        // A lock folder of this test's own, so test programs running side by side are no
        // second instances of each other.
        fs::create_directory(t.path() + "run");
        // Only the owner may use the lock folder.
        fs::permissions(t.path() + "run", fs::perms::owner_all);
        setenv("MISSION_TOOLS_LOCK_FOLDER", (t.path() + "run").c_str(), 1);
        // Points the settings file into the temporary folder, so every test starts with no
        // settings file unless it writes one first.
        SetTalvoraIniPath(t.path() + "talvora.ini");
        // Modal windows are recorded by name and return at once, so a test that opens About or
        // Instructions keeps running.
        Application->ModalHandler = [this](TForm& f) { modalShown.push_back(f.Name); };
    }
    void TearDown() override {
        // Forms are destroyed while the modal handler and settings path still point at this test's
        // capture and folder.
        Destroy();
        Application->ModalHandler = nullptr;
        SetTalvoraIniPath("");
    }
    void Start() {
        Application->ShowMainForm = true;  // a refused second instance turned it off
        CreateTalvoraForms();
        // The data folder is set after the forms are made and before Run, so the airbase self-test
        // reads the source tree's data files.
        frmMainMizCont->app.scan.abDataFolder = std::string(SOURCE_DIR) + "/data/abData/";
        Application->Run();
    }
    // Clearing the four global form pointers lets a later Start in the same test build fresh forms
    // without touching destroyed ones.
    void Destroy() {
        Application->DestroyForms();
        frmMainMizCont = nullptr;
        frmAbout = nullptr;
        frmInstructions = nullptr;
        frmMizDescr = nullptr;
    }
    TfrmMainMizCont& main() { return *frmMainMizCont; }
    // Copies the analysis list box's lines, so a test can compare them after the box changes.
    std::vector<std::string> Log() {
        std::vector<std::string> lines;
        for (int i = 0; i < main().lstAnalysis.Items().Count(); ++i)
            lines.emplace_back(main().lstAnalysis.Items()[i]);
        return lines;
    }
    // Builds a .miz in the temporary folder that holds the fixture mission and its default
    // dictionary, and returns its path.
    std::string FixtureArchive(const std::string& name) {
        std::string path = t.path() + name;
        MakeArchive(path, {{"mission", FixtureText("mission.txt")},
                           {"l10n/DEFAULT/dictionary", FixtureText("dictionary.txt")}});
        return path;
    }
};

}  // namespace

// With no settings file the defaults apply: reduce spam on, airbase and show-all off, the default
// last-used folder, and a hidden description window on its mission tab with word wrap down; the
// log begins with the 7-Zip search.
TEST_F(Forms, FirstStartWithoutSettings) {
    Start();
    EXPECT_EQ(main().Caption, "Ruvadid Idorazov Eduzovuvi for DCS World");
    EXPECT_EQ(main().ClientWidth(), 489);
    EXPECT_EQ(main().ClientHeight(), 443);
    EXPECT_TRUE(main().chkReduceSpam.Checked());
    EXPECT_FALSE(main().chkAirbaseInfo.Checked());
    EXPECT_FALSE(main().chkShowAll.Checked());
    EXPECT_TRUE(main().chkAirbaseInfo.Visible());
    EXPECT_EQ(main().app.missionPath, DefaultLastUsedFolder());
    EXPECT_EQ(main().dlgOpenMission.InitialDir, DefaultLastUsedFolder());
    EXPECT_TRUE(main().AcceptFiles);
    std::vector<std::string> log = Log();
    // At least four lines are required before the first two are indexed.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "Searching a 7-Zip installation ...");
    // The found path is logged in double quotes inside single quotes, while sevenZipExe holds it
    // bare.
    EXPECT_EQ(log[1], "Found 7-Zip exe: '\"/usr/bin/7z\"' :)");
    EXPECT_EQ(main().app.sevenZipExe, "/usr/bin/7z");
    EXPECT_FALSE(frmMizDescr->Visible());
    EXPECT_EQ(frmMizDescr->tabPages.ActivePage(), &frmMizDescr->tabMission);
    EXPECT_TRUE(frmMizDescr->btnWordWrap.Down());
    // The memo and label still hold their design-time names as text, because no mission has been
    // processed yet.
    EXPECT_EQ(frmMizDescr->memMission.Lines()[0], "memMission");
    EXPECT_EQ(frmMizDescr->lblMizName.Caption, "lblMizName");
    EXPECT_EQ(frmInstructions->lstInstructions.Lines().Count(), 34);
    EXPECT_TRUE(dialogs.errors.empty());
}

// A held named mutex makes this start a second instance: the stubbed lookup returns handle 42 for
// the main caption, that window must be brought to the front, and one message box explains the
// refusal.
TEST_F(Forms, SecondInstanceIsRefused) {
    TNamedMutex first("Talvora-155");
    ASSERT_TRUE(first.Held());
    WindowList().findWindow = [](const std::string& title) {
        return title == "Ruvadid Idorazov Eduzovuvi for DCS World" ? HWND(42) : HWND(0);
    };
    HWND raised = 0;
    WindowList().setForegroundWindow = [&](HWND w) {
        raised = w;
        return true;
    };
    Start();
    // The stubs are reset right after Start, so later tests see the default window list.
    WindowList() = {};
    EXPECT_TRUE(main().sglOnlyOne.AlreadyRunning());
    EXPECT_EQ(raised, HWND(42));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              "Application 'Ruvadid Idorazov Eduzovuvi for DCS World' is already running.\n"
              "Sorry: Only one is allowed!");
    EXPECT_FALSE(main().Visible());
    Destroy();  // the program ends without closing its main window
    // A refused instance writes no settings file.
    EXPECT_FALSE(fs::exists(t.path() + "talvora.ini"));
}

// The About window's labels come from the version block; its caption is "About " followed by the
// application title, and its picture is a JPEG.
TEST_F(Forms, AboutWindowShowsTheVersionBlock) {
    Start();
    EXPECT_EQ(frmAbout->lblProductname.Caption, "TALVORA");
    EXPECT_EQ(frmAbout->lblVersion.Caption, "2.3.9.317");
    EXPECT_EQ(frmAbout->lblDescription.Caption, "Analysis of a DCS World mission file (.miz).");
    EXPECT_EQ(frmAbout->lblComment.Caption, "");
    EXPECT_EQ(frmAbout->lblChanges.Caption.substr(0, 31), "NVG equipment evaluation for He");
    EXPECT_EQ(frmAbout->lblFilename.Caption, "talvora_tests");
    EXPECT_EQ(frmAbout->Caption, "About " + Application->Title);
    EXPECT_FALSE(frmAbout->Image1.Picture.Empty());
    EXPECT_EQ(frmAbout->Image1.Picture.Format, "jpeg");

    // The About message and the About window are two different things.
    main().UserKeyDown('A', kCtrlAlt);
    // Ctrl+Alt+A shows one message box and does not open the window.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].substr(0, 24), "Program: TALVORA_TESTS -");
    EXPECT_NE(dialogs.messages[0].find("\nVersion: 2.3.9.317\nUser: "), std::string::npos);
    main().UserKeyDown('V', kCtrlAlt);
    main().lblVarnom.UserClick();
    // Ctrl+Alt+V and a click on lblVarnom each open the About window modally, and neither adds a
    // message.
    EXPECT_EQ(modalShown, (std::vector<std::string>{"frmAbout", "frmAbout"}));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// The executable's date (to two seconds) in the user's short date and long time format, as
// the C library writes that locale's date and time.
TEST_F(Forms, AboutWindowShowsTheDateInTheUsersFormat) {
    // Lists the locales that are not installed; the test is skipped rather than failed when any
    // are missing.
    BuiltLocales built({"de_DE.UTF-8", "en_US.UTF-8"});
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    // Each pass starts and destroys the forms under one locale, so the date label is formatted
    // again for each locale.
    for (const char* name : {"de_DE.UTF-8", "en_US.UTF-8", "C"}) {
        UserLocale user(name);
        Start();
        // FileDateInLocale gives the expected text for the same executable under the same locale.
        EXPECT_EQ(frmAbout->lblDate.Caption, FileDateInLocale(ApplicationExeName(), name)) << name;
        Destroy();
    }
}

// The product name in capitals as the user's locale writes them, letters beyond ASCII too:
// a program whose name holds one shows it upper-cased under German, as it is under C.
TEST(AboutWindow, ProductNameIsUpperCasedByTheUsersLocale) {
    BuiltLocales built({"de_DE.UTF-8"});
    if (!built.Missing().empty()) GTEST_SKIP() << built.Missing();
    TempFolder t;
    // Each pair holds a locale and the name the probe must write; under C only ASCII letters are
    // upper-cased, so the non-ASCII letter stays lower case.
    for (const auto& [locale, shown] :
         {std::pair<const char*, const char*>{"de_DE.UTF-8", "TÄLVORA"}, {"C", "TäLVORA"}}) {
        UserLocale user(locale);
        const std::string out = t.path() + "name";
        // The probe runs as a separate process under the chosen locale and writes the name it
        // shows into out.
        ASSERT_EQ(RunProgram({std::string(BIN_DIR) + "/talvora_about_probe", out}), 0) << locale;
        EXPECT_EQ(ReadFile(out), shown) << locale;
    }
}

// Each button picture's disabled cell shows its whole shape in one grey, light parts and
// accents alike, so no part fades into the button.
TEST(ButtonPictures, DisabledCellShowsTheWholeShapeInGrey) {
    // Each glyph's bitmap holds two cells side by side, the normal picture in the left half and
    // the disabled one in the right.
    for (GlyphKind kind : {GlyphKind::Save, GlyphKind::Clear, GlyphKind::Open, GlyphKind::Repeat,
                           GlyphKind::ShowDescr, GlyphKind::WordWrap, GlyphKind::SaveText}) {
        const TBitmap glyph = MakeGlyph(kind, 18);
        const int cell = glyph.Width / 2;
        const TColor clear = ColorToRGB(glyph.TransparentColor);
        int wrong = 0;
        for (int y = 0; y < glyph.Height; ++y)
            for (int x = 0; x < cell; ++x) {
                // A pixel belongs to the shape when it differs from the transparent colour; its
                // twin in the disabled cell must then be clGray, and otherwise transparent.
                const bool shape = glyph.Pixel(x, y) != clear;
                // Counts every disabled-cell pixel that breaks this rule, so one mismatch fails
                // that glyph.
                wrong += glyph.Pixel(cell + x, y) != (shape ? clGray : clear);
            }
        EXPECT_EQ(wrong, 0) << "glyph " << int(kind);
    }
}

// A full settings file is read at start-up and written back on Exit; reduce spam is flipped by key
// so that the value written differs from the one read.
TEST_F(Forms, SettingsRoundTripThroughClose) {
    t.Write("talvora.ini",
            "[MAIN]\nTop=40\nLeft=50\nHeight=600\nWidth=700\nReduceSpam=0\nShowAirbase=1\n"
            "ShowAll=1\n[PATH]\nLastUsed=\n[DESCR]\nWordWrap=0\n");
    Start();
    EXPECT_EQ(main().Top(), 40);
    EXPECT_EQ(main().Width(), 700);
    EXPECT_FALSE(main().chkReduceSpam.Checked());
    EXPECT_TRUE(main().chkAirbaseInfo.Checked() && main().chkAirbaseInfo.Visible());
    EXPECT_TRUE(main().chkShowAll.Checked());
    // An empty LastUsed falls back to the application folder, and Exit then writes that folder.
    EXPECT_EQ(main().app.missionPath, ApplicationFolder());  // empty LastUsed
    EXPECT_FALSE(frmMizDescr->memMission.WordWrap);

    main().UserKeyDown('X', kCtrlAlt);  // reduce spam on again
    main().mnuExit.UserClick();
    // Reading the file back with ReadMainSettings checks it the way start-up reads it.
    MainSettings s = ReadMainSettings(t.path() + "talvora.ini", {});
    EXPECT_TRUE(s.reduceSpam);
    EXPECT_EQ(s.lastUsed, ApplicationFolder());
    EXPECT_EQ(s.bounds.top, 40);
    EXPECT_FALSE(ReadDescrSettings(t.path() + "talvora.ini", {}).wordWrap);
}

// Ctrl+Alt+X flips reduce spam. After a toggle the airbase box is shown only while reduce spam is
// off, although at start-up it is shown with reduce spam on.
TEST_F(Forms, KeysToggleBoxesAndSwitches) {
    Start();
    main().UserKeyDown('X', kCtrlAlt);
    EXPECT_FALSE(main().chkReduceSpam.Checked());
    EXPECT_TRUE(main().chkAirbaseInfo.Visible());
    main().UserKeyDown('X', kCtrlAlt);
    EXPECT_TRUE(main().chkReduceSpam.Checked());
    EXPECT_FALSE(main().chkAirbaseInfo.Visible());
    // Ctrl+Alt+B checks the airbase box even while the box is hidden.
    main().UserKeyDown('B', kCtrlAlt);  // also while hidden
    EXPECT_TRUE(main().chkAirbaseInfo.Checked());
    main().UserKeyDown('F', kCtrlAlt);
    EXPECT_TRUE(main().chkShowAll.Checked());

    // Shift+Alt+T and Shift+Alt+V each flip their switch: the verbose trace and the acceptance of
    // .trk files.
    main().UserKeyDown('T', ssShift | ssAlt);
    main().UserKeyDown('V', ssShift | ssAlt);
    EXPECT_TRUE(main().app.scan.verboseTrace);
    EXPECT_TRUE(main().app.acceptTrk);
    main().UserKeyDown('T', ssShift | ssAlt | ssCtrl);  // nothing: Ctrl+Alt comes first
    EXPECT_TRUE(main().app.scan.verboseTrace);
    main().UserKeyDown('V', ssShift | ssAlt);
    EXPECT_FALSE(main().app.acceptTrk);

    main().UserKeyDown('I', kCtrlAlt);
    EXPECT_EQ(modalShown, (std::vector<std::string>{"frmInstructions"}));
    const size_t before = Log().size();
    // Keys with no command (E, G, Z, 5, F1 and number pad 5) add no log line and show no message.
    for (WORD key : {WORD('E'), WORD('G'), WORD('Z'), WORD('5'), VK_F1, WORD(VK_NUMPAD0 + 5)})
        main().UserKeyDown(key, kCtrlAlt);
    EXPECT_EQ(Log().size(), before);
    EXPECT_TRUE(dialogs.messages.empty());
}

// The description window and the main window's toggle button stay in step: the key, the menu and
// the button show or hide the window, and closing the window releases the button.
TEST_F(Forms, MissionDescriptionsToggleAndWordWrap) {
    Start();
    main().UserKeyDown('D', kCtrlAlt);
    EXPECT_TRUE(frmMizDescr->Visible());
    EXPECT_TRUE(main().btnShowDescr.Down());
    main().mnuShowDescr.UserClick();
    EXPECT_FALSE(frmMizDescr->Visible());
    EXPECT_FALSE(main().btnShowDescr.Down());

    main().btnShowDescr.UserClick();
    EXPECT_TRUE(frmMizDescr->Visible());
    frmMizDescr->UserClose();  // the frame's close button releases the toggle
    EXPECT_FALSE(frmMizDescr->Visible());
    EXPECT_FALSE(main().btnShowDescr.Down());

    // Ctrl+Alt+W flips word wrap on the memos, starting from on.
    main().UserKeyDown('W', kCtrlAlt);
    EXPECT_FALSE(frmMizDescr->memBlues.WordWrap);
    main().UserKeyDown('W', kCtrlAlt);
    EXPECT_TRUE(frmMizDescr->memBlues.WordWrap);

    main().UserKeyDown('D', kCtrlAlt);
    // Ctrl+Shift+Alt+D pressed on the description window itself hides it and releases the main
    // window's button too.
    frmMizDescr->UserKeyDown('D', kCtrlAlt | ssShift);
    EXPECT_FALSE(frmMizDescr->Visible());
    EXPECT_FALSE(main().btnShowDescr.Down());
}

// Ctrl+Alt+D logs the airbase data self-test only while the trace switch is on; resetting the
// theatre before and after keeps a loaded theatre from carrying over between tests.
TEST_F(Forms, SelfTestRunsOnlyWithTheTraceSwitch) {
    Start();
    ResetCurrentTheatre();
    const size_t before = Log().size();
    main().UserKeyDown('D', kCtrlAlt);
    EXPECT_EQ(Log().size(), before);
    main().UserKeyDown('T', ssShift | ssAlt);
    main().UserKeyDown('D', kCtrlAlt);
    std::vector<std::string> log = Log();
    // The self-test's lines begin right after the earlier log: the data file's path, then the
    // theatre name read from it.
    EXPECT_EQ(log[before], "The airbase data file:");
    EXPECT_EQ(log[before + 1], "'" + std::string(SOURCE_DIR) + "/data/abData/Nevada.csv'");
    EXPECT_NE(std::find(log.begin(), log.end(), "TheatreName  = Nevada"), log.end());
    ResetCurrentTheatre();
}

// A data file that is there but cannot be read ends the toggle's handler in the error box,
// with the file and the system's reason; the window was shown first and the lines logged
// before stay. A missing file is logged as missing, with no box.
TEST_F(Forms, SelfTestOfAnUnreadableFileEndsInTheErrorBox) {
    Start();
    ResetCurrentTheatre();
    // An empty data folder inside the temporary folder means the Nevada file is absent at first.
    const std::string folder = t.path() + "abData/";
    fs::create_directory(folder);
    main().app.scan.abDataFolder = folder;
    const std::string path = folder + "Nevada.csv";
    main().UserKeyDown('T', ssShift | ssAlt);
    const std::vector<std::string> head = {"The airbase data file:", "'" + path + "'", ""};
    // Clears the log and the captured errors, presses Ctrl+Alt+D and returns the log, so each
    // round sees only its own lines; each press also flips the window's visibility.
    auto toggle = [&] {
        main().btnClear.UserClick();
        dialogs.errors.clear();
        main().UserKeyDown('D', kCtrlAlt);
        return Log();
    };
    std::vector<std::string> missing = head;
    missing.insert(missing.end(), {"No airbase data file found :(", ""});
    // The first press shows the window and logs the file as missing.
    EXPECT_EQ(toggle(), missing);
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(frmMizDescr->Visible());
    int made = 0;
    // Each entry makes a file that exists but cannot be read, together with the reason text the
    // error box must contain.
    for (const UnreadableFile& u : UnreadableFiles()) {
        fs::remove(path);
        if (!u.make(path)) continue;  // mode 000 stops no root
        ++made;
        // Each press flips the window, so its state before the press is kept to check that it was
        // flipped before the error.
        const bool wasShown = frmMizDescr->Visible();
        // Only the three head lines are logged, because the handler ends at the error.
        EXPECT_EQ(toggle(), head) << u.what;
        EXPECT_NE(frmMizDescr->Visible(), wasShown) << u.what;
        ASSERT_EQ(dialogs.errors.size(), 1u) << u.what;
        EXPECT_NE(dialogs.errors[0].find(path), std::string::npos) << dialogs.errors[0];
        EXPECT_NE(dialogs.errors[0].find(u.reason), std::string::npos) << dialogs.errors[0];
        // No airbase is loaded from an unreadable file.
        EXPECT_EQ(GetTheatreAirbases().NrOfAirBases(), 0);
    }
    // At least one kind of unreadable file must have been made, so the loop really checked
    // something.
    EXPECT_GE(made, 1);
    fs::remove(path);
    ResetCurrentTheatre();
}

// The Instructions window's bounds are written to the INSTR section when it is shown and read back
// at the next start; after a non-numeric Width, the file's Width matches the window's width.
TEST_F(Forms, InstructionsKeepTheirPlace) {
    Start();
    // With no settings the window takes its designed position, 268 by 160.
    EXPECT_EQ(frmInstructions->Left(), 268);
    EXPECT_EQ(frmInstructions->Top(), 160);
    // This handler acts as the user: it moves and resizes the window to 300, 200, 640 by 480 and
    // cancels it.
    Application->ModalHandler = [](TForm& f) {
        f.SetBounds(300, 200, 640, 480);
        f.ModalResult = mrCancel;
    };
    main().mnuInstructions.UserClick();
    TIniFile ini(t.path() + "talvora.ini");
    EXPECT_EQ(ini.ReadInteger("INSTR", "Left", 0), 300);
    EXPECT_EQ(ini.ReadInteger("INSTR", "Width", 0), 640);
    // The forms are destroyed before the new file is written, so the next Start reads that file.
    Destroy();
    t.Write("talvora.ini", "[INSTR]\nTop=210\nLeft=310\nHeight=500\nWidth=wide\n");
    Application->ModalHandler = nullptr;
    Start();
    main().UserKeyDown('I', kCtrlAlt);
    EXPECT_EQ(frmInstructions->Left(), 310);
    EXPECT_EQ(frmInstructions->Top(), 210);
    EXPECT_EQ(frmInstructions->Height(), 500);
    EXPECT_EQ(TIniFile(t.path() + "talvora.ini").ReadInteger("INSTR", "Width", 0),
              frmInstructions->Width());
}

// A drop runs the analysis. The status and repeat hint name the archive, every control is enabled
// again, the cursor returns to default, the open dialog starts in the archive's folder, the
// descriptions are filled and the temporary folder is gone.
TEST_F(Forms, DropOnTheMainWindowAnalysesAndSaves) {
    Start();
    const std::string archive = FixtureArchive("Coastal Patrol.miz");
    main().UserDropFiles({archive});
    EXPECT_EQ(main().barStatus.SimpleText, "Processing 'Coastal Patrol.miz' ... done");
    EXPECT_EQ(main().btnRepeat.Hint, "Repeat archive 'Coastal Patrol.miz'");
    for (TControl* c : std::initializer_list<TControl*>{
             &main().btnSave, &main().btnClear, &main().btnOpen, &main().btnRepeat,
             &main().chkReduceSpam, &main().chkAirbaseInfo, &main().chkShowAll, &main().lblVarnom})
        EXPECT_TRUE(c->Enabled()) << c->Name;
    EXPECT_TRUE(main().mnuExit.Enabled);
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_EQ(main().dlgOpenMission.InitialDir, t.path());
    EXPECT_EQ(frmMizDescr->memBlues.Lines()[0], "Patrol the coast.");
    EXPECT_EQ(frmMizDescr->lblTheatre.Caption,
              "Mission theatre/sortie = 'Caucasus' / 'Coastal Patrol'");
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));

    // Ctrl+Shift+Alt+S saves the log, CSV and text files beside the archive, named after it.
    main().UserKeyDown('S', kCtrlAlt | ssShift);
    EXPECT_TRUE(fs::exists(t.path() + "Coastal Patrol.log"));
    EXPECT_TRUE(fs::exists(t.path() + "Coastal Patrol.csv"));
    EXPECT_NE(ReadFile(t.path() + "Coastal Patrol.txt").find("Patrol the coast."),
              std::string::npos);

    // Clear empties the results but keeps the title lines.
    main().mnuClear.UserClick();
    EXPECT_EQ(main().lstAnalysis.Items().Count(), 0);
    EXPECT_EQ(frmMizDescr->memBlues.Lines().Count(), 0);
    // The theatre label keeps the mission's text and does not return to its design name.
    EXPECT_NE(frmMizDescr->lblTheatre.Caption, "lblTheatre");

    // Repeat through its menu item runs the same archive again.
    main().mnuRepeat.UserClick();
    EXPECT_EQ(frmMizDescr->memBlues.Lines()[0], "Patrol the coast.");
    EXPECT_TRUE(dialogs.errors.empty());
}

// A truncated mission gives one error box and a status without " done"; the controls and cursor
// are restored, and the extracted folder is kept.
TEST_F(Forms, ScanErrorShowsTheErrorBoxAndGivesTheWindowBack) {
    Start();
    // A mission cut off inside its first group: the scan runs past the last line.
    std::string mission = FixtureText("mission.txt");
    // Cuts the mission just before its first units key.
    mission = mission.substr(0, mission.find("[\"units\"]"));
    const std::string archive = t.path() + "cut.miz";
    MakeArchive(archive, {{"mission", mission}});
    main().UserDropFiles({archive});
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_NE(dialogs.errors[0].find("Processing of 'cut.miz' stopped with an error"),
              std::string::npos)
        << dialogs.errors[0];
    EXPECT_EQ(main().barStatus.SimpleText, "Processing 'cut.miz' ...");
    EXPECT_TRUE(main().btnOpen.Enabled());
    EXPECT_TRUE(main().chkReduceSpam.Enabled());
    EXPECT_TRUE(main().mnuExit.Enabled);
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_TRUE(fs::exists(t.path() + "tmp-overview-7z/mission"));  // kept for inspection

    // The next run starts clean and completes.
    main().UserDropFiles({FixtureArchive("good.miz")});
    EXPECT_EQ(main().barStatus.SimpleText, "Processing 'good.miz' ... done");
    // The temporary folder kept by the failed run is removed by the good one.
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
}

// A mission whose first plane group lost its route's end line (Lua refuses it) ends in the
// error box that names the route's line: no "Done!", no " done" and no CSV line to save.
TEST_F(Forms, MissingEndLineEndsInTheErrorBoxNotDone) {
    Start();
    // The exact indented end-of-route line the fixture mission uses, so erasing it removes only
    // that line.
    const std::string routeEnd = "                                }, -- end of [\"route\"]\n";
    std::string mission = FixtureText("mission.txt");
    const size_t cut = mission.find(routeEnd);
    ASSERT_NE(cut, std::string::npos);
    mission.erase(cut, routeEnd.size());
    const std::string archive = t.path() + "broken.miz";
    MakeArchive(archive,
                {{"mission", mission}, {"l10n/DEFAULT/dictionary", FixtureText("dictionary.txt")}});
    main().chkReduceSpam.SetChecked(true);
    main().UserDropFiles({archive});
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_NE(dialogs.errors[0].find("Processing of 'broken.miz' stopped with an error:\n"
                                     "Mission line 51 \"[\"route\"] =\" could not be read: the "
                                     "route that begins on this line has no end line "
                                     "\"}, -- end of [\"route\"]\""),
              std::string::npos)
        << dialogs.errors[0];
    EXPECT_EQ(main().barStatus.SimpleText, "Processing 'broken.miz' ...");
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::find(log.begin(), log.end(), "Done!"), log.end());
    // No overview line is kept for saving.
    EXPECT_EQ(main().app.scan.csvLines.Count(), 0);
}

// The stubbed open dialog checks the filter and title, then picks the archive as a user would; the
// archive is processed and the dialog's start folder follows it.
TEST_F(Forms, OpenDialogRoad) {
    Start();
    const std::string archive = FixtureArchive("opened.miz");
    FileDialogs().openFile = [&](TOpenDialog& d) {
        EXPECT_EQ(d.Filter, "DCSW mission file|*.miz");
        EXPECT_EQ(d.Title, "Open a  DCS World mission archive");
        d.FileName = archive;
        return true;
    };
    main().UserKeyDown('O', kCtrlAlt);
    // The stub is reset, so later tests get the default dialog.
    FileDialogs().openFile = nullptr;
    EXPECT_EQ(main().app.archivePath, archive);
    EXPECT_EQ(main().barStatus.SimpleText, "Processing 'opened.miz' ... done");
    EXPECT_EQ(main().dlgOpenMission.InitialDir, t.path());
}

// Each corpus archive is copied into the temporary folder, dropped and saved with the button; each
// must end with " done", no error box, and a .csv and .log beside the copy. Skipped when there is
// no corpus.
TEST_F(Forms, EveryCorpusArchiveDroppedOnTheMainWindow) {
    const std::vector<fs::path> corpus = CorpusArchives();
    if (corpus.empty()) GTEST_SKIP() << CorpusMissing();
    Start();
    int archives = 0;
    for (const fs::path& archive : corpus) {
        ++archives;
        SCOPED_TRACE(archive.filename().string());
        const std::string copy = t.path() + archive.filename().string();
        // Working on a copy puts the results beside the copy and not in the corpus folder.
        fs::copy_file(archive, copy);
        dialogs.errors.clear();
        main().UserDropFiles({copy});
        main().btnSave.UserClick();
        EXPECT_TRUE(dialogs.errors.empty()) << (dialogs.errors.empty() ? "" : dialogs.errors[0]);
        const std::string& status = main().barStatus.SimpleText;
        // The last five characters of the status must be " done".
        EXPECT_EQ(status.substr(status.size() - 5), " done");
        EXPECT_TRUE(main().btnOpen.Enabled());
        EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
        EXPECT_TRUE(fs::exists(ChangeFileExt(copy, ".csv")));
        EXPECT_TRUE(fs::exists(ChangeFileExt(copy, ".log")));
        fs::remove(copy);
    }
    // Proves the loop ran at least once.
    EXPECT_GT(archives, 0);
}
