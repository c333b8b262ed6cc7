// The processing run around the scan, with the real 7z and a stand-in scan, and the intake
// roads that lead to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ArchiveIntake.h"
#include "ProcessRun.h"
#include "RefusedDrops.h"
#include "SaveResults.h"
#include "ShellTestSupport.h"
#include "SyncCount.h"
#include "UnopenableArchives.h"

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
    const int flushes = fsyncCalls;
    DropFiles(app, {archive});
    // Nothing the run writes outlives it, so nothing is worth a flush to disk.
    EXPECT_EQ(fsyncCalls - flushes, 0);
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
    // The current folder as the system reports it: links resolved.
    EXPECT_EQ(log[8], "Working dir  : '" + RealFolder(t.path()) + "tmp-overview-7z'");
    EXPECT_EQ(log[10], "scanned");
    EXPECT_EQ(log[11], "");
    EXPECT_EQ(log[12], "");
    EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'Good.MIZ' ... done");
    EXPECT_FALSE(ui.locked);
    EXPECT_EQ(ui.lockCalls, 2);
    EXPECT_FALSE(ui.busy);
    EXPECT_EQ(ui.repeatHint, "Repeat archive 'Good.MIZ'");
    EXPECT_EQ(fs::current_path().string() + "/", RealFolder(t.path()));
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
    // A refused archive leaves no copy of itself behind, nor the process in a deleted folder.
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
    EXPECT_EQ(fs::current_path().string() + "/", RealFolder(t.path()));
    EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'nomission.miz' ... failed");

    MakeArchive(t.path() + "nodict.miz", {{"mission", kMission}});
    DropFiles(app, {t.path() + "nodict.miz"});
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(seenDictionary, "");
}

// Whichever way the archive comes in, the run says what stops it: a missing one, another
// program's lock, and a name the system cannot open for another reason with that reason, in a
// box too (its line may be cut). A link put in the archive's place since it was taken in is
// named as such, not as a loop of links. A drop of what cannot be opened starts no run.
TEST_F(RunFixture, LockCheckSaysWhatIsTrue) {
    auto block = [](const std::string& line4, const std::string& line6) {
        return std::vector<std::string>{"", "*** Outch :( ***",           "", line4, "", line6,
                                        "", ":( Processing cancelled :(", ""};
    };
    const std::string gone = t.path() + "gone.miz";
    const std::string underFile = t.Write("plain", "x") + "/inside.miz";
    const std::string held = Archive("held.miz");
    const std::string old = Archive("old.miz");
    ASSERT_TRUE(SetFileTime(old, LocalTime(1975, 3, 5, 13, 7, 9)));
    const std::string late = Archive("late.miz");
    ASSERT_TRUE(SetFileTime(late, LocalTime(2200, 3, 5, 13, 7, 9)));
    Archive("other.miz");  // where the links put in place lead
    const std::string swapped = Archive("swapped.miz");
    const std::string real = Archive("real.miz");
    const std::string via = t.path() + "via.miz";
    fs::create_symlink("real.miz", via);
    const int holder = open(held.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    struct Case {
        std::string archive;
        std::vector<std::string> log;  // empty: the run goes on to the scan
        std::string date = "";         // the date the Descriptions window shows
        bool dropRuns = true;          // false: a drop of it is refused and starts no run
        std::string box = "";          // the box the run shows
        std::function<void()> meanwhile = nullptr;  // after the intake: Repeat alone finds it
    };
    auto linkInItsPlace = [&](const std::string& file) {
        return [=] {
            fs::remove(file);
            fs::create_symlink("other.miz", file);
        };
    };
    const std::string putThere = ": a link was put in the archive's place since it was chosen";
    std::vector<Case> cases = {
        {gone,
         block("<" + gone + "> does not exist: No such file or directory",
               "-> Check the name and try again!"),
         "", false},
        {underFile,
         block("<" + underFile + "> does not exist: Not a directory",
               "-> Check the name and try again!"),
         "", false},
        {held, block("<" + held + "> is open ???", "-> Close archive and try again!")},
        // A date the packed form cannot hold is no reason to refuse the archive.
        {old, {}, "1975-03-05 13:07:08"},
        {late, {}, "2200-03-05 13:07:08"},
        // The chosen file, or the one a chosen link led to, swapped for a link to another
        // archive: that is never read in its place.
        {swapped,
         block("Cannot open <" + swapped + ">" + putThere, "-> Check the name and try again!"), "",
         true, "Cannot open '" + swapped + "'" + putThere, linkInItsPlace(swapped)},
        {via, block("Cannot open <" + via + ">" + putThere, "-> Check the name and try again!"), "",
         true, "Cannot open '" + via + "'" + putThere, linkInItsPlace(real)},
    };
    // A name the system cannot open for another reason: that reason, not a holder.
    for (const UnopenableArchive& u : kUnopenableArchives) {
        const std::string folder = t.path() + u.what + "/";
        fs::create_directory(folder);
        const std::string chosen = u.make(folder);
        cases.push_back(
            {chosen,
             block("Cannot open <" + chosen + ">: " + u.reason, "-> Check the name and try again!"),
             "", false, "Cannot open '" + chosen + "': " + u.reason});
    }
    const struct Road {
        const char* what;
        std::function<void(const Case&)> take;
    } opened{"opened", [&](const Case& c) { OpenArchive(app, c.archive); }},  // a typed name
        dropped{"dropped", [&](const Case& c) { DropFiles(app, {c.archive}); }},
        repeated{"repeated", [&](const Case& c) {
                     TakeArchivePath(app, c.archive);  // as an earlier run took it in
                     if (c.meanwhile) c.meanwhile();
                     RepeatLastArchive(app);
                 }};
    for (const Case& c : cases) {
        std::vector<const Road*> roads = {&repeated};
        if (!c.meanwhile) roads.push_back(&opened);
        if (!c.meanwhile && c.dropRuns) roads.push_back(&dropped);
        for (const Road* road : roads) {
            SCOPED_TRACE(c.archive + " " + road->what);
            ui.barStatus.SimpleText = "Processing 'earlier.miz' ... done";
            dialogs.messages.clear();
            dialogs.beeps = 0;
            scans = 0;
            road->take(c);
            if (c.log.empty()) {
                EXPECT_EQ(scans, 1);
                EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", app.scan.archiveDateTime), c.date);
                continue;
            }
            EXPECT_EQ(ui.Log(), c.log);
            EXPECT_EQ(dialogs.beeps, 1);
            EXPECT_EQ(dialogs.messages,
                      c.box.empty() ? std::vector<std::string>{} : std::vector{c.box});
            EXPECT_EQ(scans, 0);
            // Never " done" for a run that did not happen.
            EXPECT_EQ(ui.barStatus.SimpleText,
                      "Processing '" + ExtractFileName(c.archive) + "' ... cancelled");
            EXPECT_FALSE(fs::exists(ExtractFilePath(c.archive) + "tmp-overview-7z"));
            EXPECT_FALSE(ui.busy);
        }
    }
    close(holder);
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
    TalvoraApp app;
    std::string f = t.Write("a.miz", "x");
    SetFileTime(f, LocalTime(2024, 3, 5, 13, 7, 9));
    const ArchiveFileCheck ready = LockCheckArchive(Placed(f));
    ASSERT_EQ(ready.kind, ArchiveFileCheck::Ready);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", ready.date), "2024-03-05 13:07:08");

    EXPECT_NE(LockCheckArchive(Placed(t.path() + "missing.miz")).kind, ArchiveFileCheck::Ready);
    fs::create_directory(t.path() + "folder.miz");
    EXPECT_NE(LockCheckArchive(Placed(t.path() + "folder.miz")).kind, ArchiveFileCheck::Ready);
    SetFileTime(f, LocalTime(1975, 3, 5, 13, 7, 9));
    EXPECT_NE(LockCheckArchive(Placed(f)).kind, ArchiveFileCheck::Ready);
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
        // A name no file can have (the desktop hands it on as "") is an unusable drop.
        {{""}, true, false, "Uhm... No, please drop a DCS World .miz file!"},
        {{t.path() + "Mission.MIZ", ""},
         false,
         false,
         "Naah... Only one DCS World .miz file at a time please!"},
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
        if (c.runs) {
            // Taken in: Repeat and saving follow it.
            EXPECT_EQ(app.archivePath, c.files[0]);
            EXPECT_EQ(app.place.path, c.files[0]);
            EXPECT_EQ(app.missionPath, ExtractFilePath(c.files[0]));
        } else {
            EXPECT_EQ(app.archivePath, "previous");  // nothing to repeat or save beside
            EXPECT_EQ(app.missionPath, "previous/");
        }
        if (c.files.size() != 1) {
            EXPECT_EQ(ui.barStatus.SimpleText, "Drop failure! Only one .miz file please!");
        }
    }
}

// A drop that starts no run says so and changes nothing: Save and Repeat still act on the
// archive of the last run, and no file beside the names dropped is written or replaced. The
// desktop is told beforehand which drops start a run.
TEST_F(RunFixture, ARefusedDropChangesNothing) {
    TempFolder lastFolder;
    const std::string last = lastFolder.path() + "last.miz";
    MakeArchive(last, {{"mission", kMission}});
    PutUsersFiles(t.path(), [](const std::string& path) {
        MakeArchive(path, {{"mission", kMission}});
    });
    for (const RefusedDrop& c : kRefusedDrops) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(DropStartsRun(app, {last}));
        DropFiles(app, {last});
        ASSERT_EQ(app.place.path, last);
        const int heldFolder = app.place.folder.Fd();
        const std::map<std::string, std::string> before = FilesIn(t.path());
        dialogs.messages.clear();
        dialogs.beeps = 0;
        scans = 0;
        const std::vector<std::string> files = c.files(t.path());
        EXPECT_FALSE(DropStartsRun(app, files));
        DropFiles(app, files);
        EXPECT_EQ(dialogs.beeps, 1);
        const std::string refusal =
            c.several ? "Naah... Only one DCS World .miz file at a time please!"
                      : "Uhm... No, please drop a DCS World .miz file!" + BoxAdds(c, files[0]);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{refusal});
        EXPECT_EQ(scans, 0);
        EXPECT_EQ(app.archivePath, last);
        EXPECT_EQ(app.missionPath, lastFolder.path());
        EXPECT_EQ(app.place.path, last);
        EXPECT_EQ(app.place.folder.Fd(), heldFolder);

        SaveResults(app);
        EXPECT_TRUE(fs::exists(lastFolder.path() + "last.log"));
        RepeatLastArchive(app);
        EXPECT_EQ(scans, 1);
        EXPECT_EQ(ui.repeatHint, "Repeat archive 'last.miz'");
        EXPECT_EQ(FilesIn(t.path()), before);
    }
}

// Repeat scans the archive in the folder held since the drop, even when that folder has been
// renamed meanwhile, or renamed and a link to another folder with an a.miz of its own put in
// its place: its work folder and the results saved after it go there, and the other folder
// stays as it was. Every line that names a file the run read, wrote or kept, in the window and
// in the saved results, names it there, as that folder is named now: never by the old path,
// which leads the user to the other folder's files.
TEST_F(RunFixture, RepeatActsInTheHeldFolder) {
    const struct {
        const char* what;
        bool linkInItsPlace;
    } cases[] = {{"the folder renamed", false}, {"a link in the renamed folder's place", true}};
    std::string held;  // where the archive's folder is now
    app.scanMission = [&](TalvoraApp& a) {
        ++scans;
        seenMission = a.scan.missionLines.Text();
        EXPECT_TRUE(fs::exists(held + "tmp-overview-7z/mission"));  // the work folder is there
        RunMissionScan(a);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderMovedAway folders(t.path() + c.what + "/");
        const auto& [root, team, moved, decoy] = folders;
        MakeArchive(team + "a.miz", {{"mission", FixtureText("mission.txt")},
                                     {"l10n/DEFAULT/dictionary", FixtureText("dictionary.txt")}});
        MakeArchive(decoy + "a.miz", {{"mission", "mission = \n{\n    [\"decoy\"] = 1,\n}\n"}});
        held = team;
        DropFiles(app, {team + "a.miz"});
        const std::string taken = seenMission;  // the mission of the archive taken in
        ASSERT_EQ(ui.barStatus.SimpleText, "Processing 'a.miz' ... done");
        folders.Move(c.linkInItsPlace);
        held = moved;
        const std::map<std::string, std::string> decoyFiles = FilesIn(decoy);

        scans = 0;
        seenMission.clear();
        RepeatLastArchive(app);
        EXPECT_EQ(scans, 1);
        EXPECT_EQ(seenMission, taken);
        EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'a.miz' ... done");
        SaveResults(app);
        EXPECT_TRUE(fs::exists(moved + "a.log"));
        EXPECT_FALSE(fs::exists(moved + "tmp-overview-7z"));
        EXPECT_EQ(FilesIn(decoy), decoyFiles);

        const std::string now = RealFolder(moved);
        const std::vector<std::string> gone = {team, RealFolder(root) + "team/"};
        ExpectNamedWhereItIs(
            ui.Log(),
            {"Mission path : '" + now + "'", "Working dir  : '" + now + "tmp-overview-7z'",
             "Saving Overview to     '" + now + "a.csv'.",
             "Saving Log to          '" + now + "a.log'.",
             "Saving Descriptions to '" + now + "a.txt'."},
            gone);
        EXPECT_EQ(ui.lblMizName.Caption, "Mission file           = '" + now + "a.miz'");
        const std::string saved =
            ReadFile(moved + "a.log") + ReadFile(moved + "a.csv") + ReadFile(moved + "a.txt");
        EXPECT_NE(saved.find("Saving Log to          '" + now + "a.log'."), std::string::npos);
        EXPECT_NE(saved.find("Mission file           = '" + now + "a.miz'"), std::string::npos);
        ExpectNamedWhereItIs({saved}, {}, gone);
    }
}

// What a Repeat in a renamed folder, with a link to another folder holding an a.miz of its own
// put at its old name, finds wrong is said of the files in the held folder, named where they
// are now; a folder removed meanwhile is said to be, with no path that leads elsewhere.
TEST_F(RunFixture, WhatGoesWrongAfterARenameNamesTheHeldFolder) {
    int holder = -1;
    struct Case {
        const char* what;
        std::function<void(const std::string& moved)> change;
        bool scanFails;
        std::function<std::vector<std::string>(const std::string& now)> texts;
    };
    const Case cases[] = {
        {"the archive removed", [](const std::string& moved) { fs::remove(moved + "a.miz"); },
         false,
         [](const std::string& now) {
             return std::vector<std::string>{"<" + now +
                                             "a.miz> does not exist: No such file or directory"};
         }},
        {"a link put in the archive's place",
         [](const std::string& moved) {
             fs::remove(moved + "a.miz");
             fs::create_symlink("elsewhere.miz", moved + "a.miz");
         },
         false,
         [](const std::string& now) {
             const std::string why = ": a link was put in the archive's place since it was chosen";
             return std::vector<std::string>{"Cannot open <" + now + "a.miz>" + why,
                                             "Cannot open '" + now + "a.miz'" + why};
         }},
        {"the archive held by another program",
         [&](const std::string& moved) {
             holder = open((moved + "a.miz").c_str(), O_RDONLY | O_CLOEXEC);
             flock(holder, LOCK_EX);
         },
         false,
         [](const std::string& now) {
             return std::vector<std::string>{"<" + now + "a.miz> is open ???"};
         }},
        {"the scan stopped by an error", nullptr, true,
         [](const std::string& now) {
             return std::vector<std::string>{
                 "Processing of 'a.miz' stopped with an error:\nno scan\n\nThe extracted files "
                 "are kept in '" +
                 now + "tmp-overview-7z/'."};
         }},
        {"the folder removed", [](const std::string& moved) { fs::remove_all(moved); }, false,
         [](const std::string&) {
             return std::vector<std::string>{
                 "<(removed folder)/a.miz> does not exist: No such file or directory",
                 "Saving Log to          '(removed folder)/a.log'.",
                 "Cannot create file \"(removed folder)/a.log\". No such file or directory"};
         }},
    };
    bool scanFails = false;
    app.scanMission = [&](TalvoraApp&) {
        if (scanFails) throw EInOutError("no scan");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderMovedAway folders(t.path() + c.what + "/");
        const auto& [root, team, moved, decoy] = folders;
        MakeArchive(team + "a.miz", {{"mission", kMission}});
        MakeArchive(decoy + "a.miz", {{"mission", kMission}});
        scanFails = false;
        DropFiles(app, {team + "a.miz"});
        folders.Move();
        const std::string now = RealFolder(moved);
        if (c.change) c.change(moved);
        const std::map<std::string, std::string> decoyFiles = FilesIn(decoy);

        dialogs.messages.clear();
        scanFails = c.scanFails;
        RepeatLastArchive(app);
        std::string saveError;
        try {
            SaveResults(app);
        } catch (const std::exception& e) {
            saveError = e.what();
        }
        std::vector<std::string> texts = ui.Log();
        texts.push_back(saveError);
        texts.insert(texts.end(), dialogs.messages.begin(), dialogs.messages.end());
        ExpectNamedWhereItIs(texts, c.texts(now), {team, RealFolder(root) + "team/"});
        EXPECT_EQ(FilesIn(decoy), decoyFiles);
        if (holder >= 0) close(holder);
        holder = -1;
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

TEST_F(RunFixture, TwoRunsInOneFolderNeverShareTheWorkFolder) {
    // A second start (or a second window) in the same folder, while the first scans.
    TalvoraApp second;
    HeadlessControls secondUi;
    secondUi.Wire(second);
    second.sevenZipExe = "/usr/bin/7z";
    int secondScans = 0;
    second.scanMission = [&](TalvoraApp&) { ++secondScans; };
    const std::string other = t.path() + "other.miz";
    MakeArchive(other, {{"mission", "mission = \n{\n    [\"other\"] = 1,\n}\n"}});
    app.scanMission = [&](TalvoraApp& a) {
        ++scans;
        DropFiles(second, {other});
        seenMission = a.scan.missionLines.Text();
    };
    DropFiles(app, {Archive("own.miz")});
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(seenMission, "mission = \r\n{\r\n}\r\n");  // its own mission, whole
    EXPECT_EQ(secondScans, 0);
    EXPECT_EQ(secondUi.Log(),
              (std::vector<std::string>{"Ooops :( Another run is using '" + t.path() +
                                            "tmp-overview-7z'; try again when it has ended :(",
                                        ":( Processing cancelled :(", ""}));
    EXPECT_EQ(secondUi.barStatus.SimpleText, "Processing 'other.miz' ... cancelled");
    EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'own.miz' ... done");
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
    // The first run over, the second goes.
    DropFiles(second, {other});
    EXPECT_EQ(secondScans, 1);
}

// A drop, an open or a repeat that reaches the window inside a run (a box of the run is open)
// beeps and starts nothing: the run keeps its archive, its results and its work folder, and
// removes that folder at its end, also when the other archive lies in another folder.
TEST_F(RunFixture, ARunNeverStartsInsideAnother) {
    const std::string own = Archive("own.miz");
    fs::create_directories(t.path() + "elsewhere");
    const std::string sameFolder = Archive("same.miz"), otherFolder = Archive("elsewhere/far.miz");
    struct Case {
        const char* what;
        std::function<void()> start;
    } cases[] = {{"a drop from the same folder", [&] { DropFiles(app, {sameFolder}); }},
                 {"a drop from another folder", [&] { DropFiles(app, {otherFolder}); }},
                 {"an open", [&] { OpenArchive(app, otherFolder); }},
                 {"a repeat", [&] { RepeatLastArchive(app); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scans = 0;
        const int beeps = dialogs.beeps;
        app.scanMission = [&](TalvoraApp& a) {
            if (++scans > 1) return;  // a run that started inside this one
            const std::vector<std::string> logged = ui.Log();
            c.start();
            EXPECT_EQ(ui.Log(), logged);
            EXPECT_EQ(a.archivePath, own);
            EXPECT_EQ(a.missionPath, t.path());
            EXPECT_TRUE(a.workHold.Held());
            EXPECT_TRUE(fs::exists(t.path() + "tmp-overview-7z/mission"));
        };
        DropFiles(app, {own});
        EXPECT_EQ(scans, 1);
        EXPECT_EQ(dialogs.beeps, beeps + 1);
        EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'own.miz' ... done");
        EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
        EXPECT_FALSE(fs::exists(t.path() + "elsewhere/tmp-overview-7z"));
    }
    // The run over, the next one goes.
    app.scanMission = [&](TalvoraApp&) { ++scans; };
    DropFiles(app, {otherFolder});
    EXPECT_EQ(scans, 2);
}
