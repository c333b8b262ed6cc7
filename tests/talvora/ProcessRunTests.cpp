// The processing run around the scan, with the real 7z and a stand-in scan, and the intake
// roads that lead to it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ArchiveIntake.h"
#include "ProcessRun.h"
#include "SaveResults.h"
#include "ShellTestSupport.h"

namespace fs = std::filesystem;

namespace {

const char* const kMission = "mission = \n{\n}\n";

class RunFixture : public ::testing::Test {
  protected:
    TempFolder t;
    TalvoraApp app;
    HeadlessControls ui;
    CapturedDialogs dialogs;
    int scans = 0;
    std::string seenMission, seenDictionary;

    void SetUp() override {
        ui.Wire(app);
        app.sevenZipExe = "/usr/bin/7z";
        app.versionText = "2.3.9.317";
        app.scanMission = [this](TalvoraApp& a) {
            ++scans;
            seenMission = a.scan.missionLines.Text();
            seenDictionary = a.scan.dictLines.Text();
            a.scan.AddLog("scanned");
        };
    }
    std::string Archive(const std::string& name) {
        std::string p = t.path() + name;
        MakeArchive(p, {{"mission", kMission}, {"l10n/DEFAULT/dictionary", "dictionary = \n"}});
        return p;
    }
};

}  // namespace

TEST_F(RunFixture, CompletedRunRestoresEverything) {
    std::string archive = Archive("Good.MIZ");
    ui.lstAnalysis.Items().Add("old line");
    DropFiles(app, {archive});
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(seenMission, "mission = \r\n{\r\n}\r\n");
    EXPECT_EQ(seenDictionary, "dictionary = \r\n");
    std::vector<std::string> log = ui.Log();
    ASSERT_GE(log.size(), 13u);
    EXPECT_EQ(log[0], "//" + std::string(65, '-'));
    EXPECT_EQ(log[2], "Version: 2.3.9.317");
    EXPECT_EQ(log[5], "Mission file : 'Good.MIZ'");
    EXPECT_EQ(log[6], "Lines read   : 3");
    EXPECT_EQ(log[7], "Mission path : '" + t.path() + "'");
    EXPECT_EQ(log[8], "Working dir  : '" + t.path() + "tmp-overview-7z'");
    EXPECT_EQ(log[10], "scanned");
    EXPECT_EQ(log[11], "");
    EXPECT_EQ(log[12], "");
    EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'Good.MIZ' ... done");
    EXPECT_FALSE(ui.locked);
    EXPECT_EQ(ui.lockCalls, 2);
    EXPECT_FALSE(ui.busy);
    EXPECT_EQ(ui.repeatHint, "Repeat archive 'Good.MIZ'");
    EXPECT_EQ(fs::current_path().string() + "/", t.path());
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
    EXPECT_EQ(dialogs.beeps, 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RunFixture, ArchiveWithoutMissionOrDictionary) {
    MakeArchive(t.path() + "nomission.miz", {{"options", "x"}});
    DropFiles(app, {t.path() + "nomission.miz"});
    EXPECT_EQ(ui.Log(),
              (std::vector<std::string>{"Outch: Something went wrong :(", "       misFile = ''"}));
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(scans, 0);
    EXPECT_EQ(ui.lockCalls, 0);
    EXPECT_TRUE(fs::exists(t.path() + "tmp-overview-7z"));  // left for the next run

    MakeArchive(t.path() + "nodict.miz", {{"mission", kMission}});
    DropFiles(app, {t.path() + "nodict.miz"});
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(seenDictionary, "");
}

TEST_F(RunFixture, VanishedArchiveIsCancelled) {
    ui.barStatus.SimpleText = "before";
    app.archivePath = t.path() + "gone.miz";
    app.missionPath = t.path();
    RepeatLastArchive(app);
    EXPECT_EQ(ui.Log(),
              (std::vector<std::string>{
                  "", "*** Outch :( ***", "", "<" + t.path() + "gone.miz> is open ???", "",
                  "-> Close archive and try again!", "", ":( Processing cancelled :(", ""}));
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(ui.barStatus.SimpleText, "before");
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
    EXPECT_FALSE(ui.busy);
}

TEST_F(RunFixture, ErrorInsideTheScanGivesTheControlsBack) {
    std::string archive = Archive("boom.miz");
    app.scanMission = [](TalvoraApp&) { throw EStringListError("List index out of bounds (7)"); };
    DropFiles(app, {archive});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("List index out of bounds (7)"), std::string::npos);
    EXPECT_NE(dialogs.messages[0].find("boom.miz"), std::string::npos);
    EXPECT_FALSE(ui.locked);
    EXPECT_FALSE(ui.busy);
    EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'boom.miz' ...");
    EXPECT_TRUE(fs::exists(t.path() + "tmp-overview-7z/mission"));  // kept for inspection

    // A later run works as usual.
    app.scanMission = [](TalvoraApp&) {};
    RepeatLastArchive(app);
    EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'boom.miz' ... done");
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
}

TEST_F(RunFixture, RunStartsFromAnEmptyResult) {
    auto lastRun = [&] {
        ui.memMission.Lines().Add("old");
        ui.lblMizName.Caption = "title of the last run";
        ui.lblDateTime.Caption = "date of the last run";
        ui.lblTheatre.Caption = "theatre of the last run";
        app.scan.csvLines.Add("old;csv");
        app.scan.linkUnits[5] = {};
        app.scan.totalUnits = 9;
    };
    lastRun();
    ClearResults(app, true);  // the Clear button keeps the title lines
    EXPECT_EQ(ui.lstAnalysis.Items().Count(), 0);
    EXPECT_EQ(ui.memMission.Lines().Count(), 0);
    EXPECT_EQ(app.scan.csvLines.Count(), 0);
    EXPECT_TRUE(app.scan.linkUnits.empty());
    EXPECT_EQ(app.scan.totalUnits, 0);
    EXPECT_EQ(ui.lblMizName.Caption, "title of the last run");

    // A run empties them too, so one that stops before its scan leaves no title of the
    // mission before it for a save to write.
    lastRun();
    const std::string archive = t.path() + "No Mission.miz";
    MakeArchive(archive, {{"readme", "x"}});
    DropFiles(app, {archive});
    EXPECT_EQ(scans, 0);
    for (const TLabel* title : {&ui.lblMizName, &ui.lblDateTime, &ui.lblTheatre})
        EXPECT_EQ(title->Caption, "");
    SaveResults(app);
    const std::string text = ReadFile(t.path() + "No Mission.txt");
    EXPECT_EQ(text.find("last run"), std::string::npos);
    EXPECT_EQ(text.substr(0, 8), "\r\n\r\n\r\n\r\n");
}

TEST(LockCheck, DateToTwoSecondsAndRefusals) {
    TempFolder t;
    std::string f = t.Write("a.miz", "x");
    SetFileTime(f, LocalTime(2024, 3, 5, 13, 7, 9));
    TDateTime value = 0;
    ASSERT_TRUE(LockCheckArchive(f, value));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", value), "2024-03-05 13:07:08");

    EXPECT_FALSE(LockCheckArchive(t.path() + "missing.miz", value));
    fs::create_directory(t.path() + "folder.miz");
    EXPECT_FALSE(LockCheckArchive(t.path() + "folder.miz", value));
    SetFileTime(f, LocalTime(1975, 3, 5, 13, 7, 9));
    EXPECT_FALSE(LockCheckArchive(f, value));
}

TEST_F(RunFixture, IntakeTable) {
    struct Case {
        std::vector<std::string> files;
        bool acceptTrk;
        bool runs;
        const char* box;
    };
    Archive("Mission.MIZ");
    Archive("track.trk");
    Archive("notes.txt");
    Archive("a.miz.bak");
    fs::create_directory(t.path() + "runs.old");
    Archive("runs.old/mission");
    const Case cases[] = {
        {{t.path() + "Mission.MIZ"}, false, true, nullptr},
        {{t.path() + "track.trk"}, false, false, "Uhm... No, please drop a DCS World .miz file!"},
        {{t.path() + "track.trk"}, true, true, nullptr},
        {{t.path() + "notes.txt"}, false, false, "Uhm... No, please drop a DCS World .miz file!"},
        {{t.path() + "a.miz.bak"}, false, false, "Uhm... No, please drop a DCS World .miz file!"},
        {{t.path() + "runs.old/mission"},
         false,
         false,
         "Uhm... No, please drop a DCS World .miz file!"},
        {{t.path() + "Mission.MIZ", t.path() + "track.trk"},
         false,
         false,
         "Naah... Only one DCS World .miz file at a time please!"},
        {{}, false, false, "Naah... Only one DCS World .miz file at a time please!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.empty() ? "none" : c.files.back());
        app.archivePath = "previous";
        app.missionPath = "previous/";
        app.acceptTrk = c.acceptTrk;
        ui.barStatus.SimpleText = "";
        dialogs.messages.clear();
        dialogs.beeps = 0;
        scans = 0;
        DropFiles(app, c.files);
        EXPECT_EQ(scans, c.runs ? 1 : 0);
        EXPECT_EQ(dialogs.messages.size(), c.box ? 1u : 0u);
        if (c.box && !dialogs.messages.empty()) {
            EXPECT_EQ(dialogs.messages[0], c.box);
        }
        EXPECT_EQ(dialogs.beeps, c.box ? 1 : 0);
        if (c.files.size() == 1) {
            // A single drop is taken in, refused or not: Repeat and saving follow it.
            EXPECT_EQ(app.archivePath, c.files[0]);
            EXPECT_EQ(app.missionPath, ExtractFilePath(c.files[0]));
        } else {
            EXPECT_EQ(app.archivePath, "previous");
            EXPECT_EQ(ui.barStatus.SimpleText, "Drop failure! Only one .miz file please!");
        }
    }
}

TEST_F(RunFixture, LongPathIsTakenWhole) {
    std::string deep = t.path();
    for (int i = 0; i < 6; ++i)
        deep += std::string(60, 'd' + i) + "/";
    fs::create_directories(deep);
    std::string archive = deep + "long.miz";
    MakeArchive(archive, {{"mission", kMission}});
    ASSERT_GT(archive.size(), 300u);
    DropFiles(app, {archive});
    EXPECT_EQ(app.archivePath, archive);
    EXPECT_EQ(scans, 1);
}

TEST_F(RunFixture, OpenAndRepeatRoads) {
    OpenArchive(app, std::nullopt);
    EXPECT_EQ(app.archivePath, "");
    RepeatLastArchive(app);
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{"Sorry, no .miz file to repeat :("}));

    // The open road makes no extension test of its own; the extraction cancels.
    t.Write("typed.txt", "x");
    OpenArchive(app, t.path() + "typed.txt");
    EXPECT_EQ(app.archivePath, t.path() + "typed.txt");
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{":( Processing cancelled :(", ""}));

    OpenArchive(app, Archive("chosen.miz"));
    RepeatLastArchive(app);
    EXPECT_EQ(scans, 2);
}
