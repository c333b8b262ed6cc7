// Each outside step of a processing run fails in turn: 7-Zip, the work folder, the copy and
// the saved results. The archive stays as it was, the controls and the cursor come back and
// the log (or, where the program has no log line, the error box) says what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

#include "ArchiveIntake.h"
#include "Controls.h"
#include "FrmAbout.h"
#include "FrmInstructions.h"
#include "FrmMainMizCont.h"
#include "FrmMizDescr.h"
#include "ProcessRun.h"
#include "SaveResults.h"
#include "ShellTestSupport.h"
#include "TalvoraIni.h"
#include "WorkFolderCases.h"

namespace fs = std::filesystem;

namespace {

const char* const kMission = "mission = \n{\n}\n";
const char* const kOtherMission = "mission = \n{\n    [\"trigrules\"] = {},\n}\n";

class Faults : public ::testing::Test {
  public:  // the cases below reach in through a reference
    TempFolder t;
    TalvoraApp app;
    HeadlessControls ui;
    CapturedDialogs dialogs;
    int scans = 0;

    void SetUp() override {
        ui.Wire(app);
        app.sevenZipExe = "/usr/bin/7z";
        app.scanMission = [this](TalvoraApp& a) {
            ++scans;
            a.scan.AddLog("scanned");
        };
    }
    // An archive with a mission of padding lines more than the bare table.
    std::string Archive(const std::string& name, int padding = 0) {
        std::string mission = kMission;
        for (int i = 0; i < padding; ++i)
            mission += "-- padding " + std::to_string(i) + "\n";
        std::string p = t.path() + name;
        MakeArchive(p, {{"mission", mission}});
        return p;
    }
    // A 7-Zip stand-in: a shell script with the given body and permission bits.
    std::string Fake(const std::string& body, mode_t mode = 0755) {
        std::string script = t.Write("bin/7z", "#!/bin/sh\n" + body + "\n");
        chmod(script.c_str(), mode);
        return script;
    }
};

}  // namespace

TEST_F(Faults, EachStepOfTheRunFailsInTurn) {
    const std::vector<std::string> cancelled = {":( Processing cancelled :(", ""};
    const std::vector<std::string> wentWrong = {"Outch: Something went wrong :(",
                                                "       misFile = ''"};
    auto with = [](std::vector<std::string> first, const std::vector<std::string>& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    struct Case {
        const char* what;
        // Makes the fault and returns the archive to drop.
        std::function<std::string(Faults&)> arrange;
        std::vector<std::string> log;  // the whole log of a failed run, empty for success
        int beeps;
        rlim_t sizeLimit = 0;  // when not 0, the run goes with this file size limit
        // The run stops before it has a work folder: the current folder stays where it was.
        bool staysOut = false;
    };
    const std::vector<std::string> creationFailure = {"Error: Working directory creation failure"};
    auto notStarted = [this](const std::string& program, const std::string& reason) {
        return std::vector<std::string>{"Error CreateProcess : Could not start 7-Zip extract :(",
                                        " - " + reason + ": '" + t.path() + program + "'"};
    };
    const Case cases[] = {
        // A start that fails names the program and the system's reason, for each call.
        {"7-Zip missing",
         [](Faults& f) {
             f.app.sevenZipExe = f.t.path() + "bin/none";
             return f.Archive("m.miz");
         },
         with(notStarted("bin/none", "No such file or directory"), cancelled), 0},
        {"7-Zip not executable",
         [](Faults& f) {
             f.app.sevenZipExe = f.Fake("exit 0", 0644);
             return f.Archive("m.miz");
         },
         with(notStarted("bin/7z", "Permission denied"), cancelled), 0},
        {"7-Zip gone once it listed the archive",
         [](Faults& f) {
             f.app.sevenZipExe = f.Fake("/usr/bin/7z \"$@\"; rm \"$0\"");
             return f.Archive("m.miz");
         },
         with(notStarted("bin/7z", "No such file or directory"), cancelled), 0},
        {"no 7-Zip found at start-up",
         [](Faults& f) {
             f.app.sevenZipExe = "";
             return f.Archive("m.miz");
         },
         with({"Error CreateProcess : Could not start 7-Zip extract :(",
               " - no 7-Zip was found at start-up"},
              cancelled),
         0},
        {"7-Zip exits with 2",
         [](Faults& f) {
             f.app.sevenZipExe = f.Fake("/usr/bin/7z \"$@\" >/dev/null; exit 2");
             return f.Archive("m.miz");
         },
         with({"Ooops :( 7-Zip exit code = 2 :("}, wentWrong), 1},
        {"7-Zip killed after writing the mission",
         [](Faults& f) {
             f.app.sevenZipExe = f.Fake("/usr/bin/7z \"$@\" >/dev/null; kill -9 $$");
             return f.Archive("m.miz");
         },
         with({":( GetExitCodeProcess failure :("}, cancelled), 0},
        {"7-Zip's own write fails half-way", [](Faults& f) { return f.Archive("m.miz", 2000); },
         with({"Ooops :( 7-Zip exit code = 2 :("}, wentWrong), 1, 8192},
        {"7-Zip leaves no mission",
         [](Faults& f) {
             f.app.sevenZipExe = f.Fake("echo x > dictionary; exit 0");
             return f.Archive("m.miz");
         },
         wentWrong, 1},
        // The run works in the folder it holds, but 7-Zip reaches the files by their full
        // paths: a work folder, or a copy in it, whose path the system cannot take is never
        // made.
        {"work folder's path too long for the system",
         [](Faults& f) {
             // The archive's folder has 4,086 characters and its path fits; the work
             // folder's does not.
             std::string archive = MakeFolderOfLength(fs::canonical(f.t.path()), 4087) + "m.miz";
             fs::rename(f.Archive("m.miz"), archive);
             return archive;
         },
         with(creationFailure, cancelled), 0, 0, true},
        {"path of the archive's copy too long for the system",
         [](Faults& f) {
             // The work folder's path fits; the copy's in it does not.
             std::string archive = MakeFolderOfLength(fs::canonical(f.t.path()), 4078) + "m.miz";
             fs::rename(f.Archive("m.miz"), archive);
             return archive;
         },
         with({":( Unsolicited error during processing :("}, cancelled), 0},
        {"work folder cannot be made: the archive's folder is read-only",
         [](Faults& f) {
             if (geteuid() == 0) return std::string();  // permission bits do not stop root
             fs::create_directory(f.t.path() + "ro");
             std::string archive = f.t.path() + "ro/m.miz";
             fs::rename(f.Archive("m.miz"), archive);
             chmod((f.t.path() + "ro").c_str(), 0555);
             return archive;
         },
         with(creationFailure, cancelled), 0, 0, true},
        // The limit leaves room for the work folder's mark, not for the archive's copy.
        {"copy into the work folder fails half-way",
         [](Faults& f) { return f.Archive("m.miz", 2000); },
         with({":( Unsolicited error during processing :("}, cancelled), 0, 1024},
        {"read-only archive",
         [](Faults& f) {
             std::string archive = f.Archive("m.miz");
             chmod(archive.c_str(), 0444);
             return archive;
         },
         {},
         0},
        // Only the archive's own mission and dictionary are taken, by their full paths; an
        // archive where such a path names more than one file is refused.
        {"a second mission at the archive's root",
         [](Faults& f) {
             MakeZip(f.t.path() + "m.miz", {{"mission", kMission}, {"mission", kOtherMission}});
             return f.t.path() + "m.miz";
         },
         with({"Ooops :( More than one 'mission' in zip archive ?? :("}, wentWrong), 1},
        {"a mission inside a folder named mission",
         [](Faults& f) {
             MakeZip(f.t.path() + "m.miz", {{"mission/mission", kMission}});
             return f.t.path() + "m.miz";
         },
         with({"Ooops :( More than one 'mission' in zip archive ?? :("}, wentWrong), 1},
        {"a second dictionary at its full path",
         [](Faults& f) {
             MakeZip(f.t.path() + "m.miz", {{"mission", kMission},
                                            {"l10n/DEFAULT/dictionary", "dictionary = {}\n"},
                                            {"l10n/DEFAULT/dictionary", "dictionary = {}\n"}});
             return f.t.path() + "m.miz";
         },
         with({"Ooops :( More than one 'l10n/DEFAULT/dictionary' in zip archive ?? :("}, wentWrong),
         1},
        // The entries' own bits never lock the program out of its copy.
        {"a mission stored read-only",
         [](Faults& f) {
             MakeZip(f.t.path() + "m.miz", {{"mission", kMission}}, "", 0x0314, 0100444u << 16);
             return f.t.path() + "m.miz";
         },
         {},
         0},
        {"a mission stored with no bits at all",
         [](Faults& f) {
             MakeZip(f.t.path() + "m.miz", {{"mission", kMission}}, "", 0x0314, 0100000u << 16);
             return f.t.path() + "m.miz";
         },
         {},
         0},
        {"a mission with the DOS read-only bit",
         [](Faults& f) {
             MakeZip(f.t.path() + "m.miz", {{"mission", kMission}}, "", 20, 1);
             return f.t.path() + "m.miz";
         },
         {},
         0},
        // Sound archives that only look doubled to a careless reading of the listing.
        {"a comment that reads like a second mission",
         [](Faults& f) {
             MakeZip(f.t.path() + "m.miz", {{"mission", kMission}},
                     "notes\n}\n\n----------\nPath = mission\n\nPath = mission\n");
             return f.t.path() + "m.miz";
         },
         {},
         0},
        {"an entry named mission and a CR",
         [](Faults& f) {
             MakeZip(f.t.path() + "m.miz", {{"mission", kMission}, {"mission\r", kOtherMission}});
             return f.t.path() + "m.miz";
         },
         {},
         0},
    };
    // The scan finds the mission readable and writable, whatever bits it was stored with.
    app.scanMission = [this](TalvoraApp& a) {
        ++scans;
        struct stat st {};
        EXPECT_EQ(lstat((a.workHold.Inside() + "mission").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0600, 0600u);
        EXPECT_EQ(a.scan.missionLines.Text(), "mission = \r\n{\r\n}\r\n");
        a.scan.AddLog("scanned");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::current_path(t.path());
        app.sevenZipExe = "/usr/bin/7z";
        scans = 0;
        dialogs.beeps = 0;
        const std::string archive = c.arrange(*this);
        if (archive.empty()) {
            std::cout << "Row left out, " << c.what << ": permission bits do not stop root\n";
            continue;
        }
        const std::string before = ReadFile(archive);
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit) limit.emplace(c.sizeLimit);
            DropFiles(app, {archive});
        }
        if (c.log.empty()) {
            EXPECT_EQ(scans, 1);
            EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'm.miz' ... done");
            EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
        } else {
            EXPECT_EQ(ui.Log(), c.log);
            EXPECT_EQ(scans, 0);
        }
        // Every run that took its work folder ends in the archive's folder, out of its work
        // folder, which is gone, with no copy of the archive.
        EXPECT_EQ(fs::current_path().string() + "/",
                  RealFolder(c.staysOut ? t.path() : ExtractFilePath(archive)));
        EXPECT_FALSE(HoldsEntry(ExtractFilePath(archive), "tmp-overview-7z"));
        EXPECT_EQ(ReadFile(archive), before);
        EXPECT_FALSE(ui.locked);
        EXPECT_FALSE(ui.busy);
        EXPECT_EQ(dialogs.beeps, c.beeps);
        EXPECT_TRUE(dialogs.messages.empty());
        fs::current_path(t.path());
        chmod((t.path() + "ro").c_str(), 0700);  // the read-only folder's row
        fs::remove(archive);
        fs::remove_all(t.path() + "tmp-overview-7z");
    }
}

// Another user may make the work folder's name first in a folder many may write; the user may
// have a file of that name. The run stops before it takes, reads or changes anything there.
TEST_F(Faults, AWorkFolderNameThatIsNotTheUsersOwnIsLeftAlone) {
    const std::string work = t.path() + "tmp-overview-7z";
    for (const ForeignWorkFolder& c : WorkFoldersNotToTake()) {
        SCOPED_TRACE(c.what);
        fs::current_path(t.path());
        ui.lstAnalysis.Items().Clear();
        if (!c.make(work)) continue;  // another user needs root
        const std::string archive = Archive("m.miz");
        const std::string before = ReadFile(archive), name = Fingerprint(work);
        DropFiles(app, {archive});
        EXPECT_EQ(ui.Log(), (std::vector<std::string>{
                                "Ooops :( Not a work folder of yours alone: '" + work + "' :(",
                                " - it is left as it is; move it away and try again",
                                ":( Processing cancelled :(", ""}));
        EXPECT_EQ(scans, 0);
        EXPECT_EQ(Fingerprint(work), name);
        EXPECT_EQ(ReadFile(archive), before);
        EXPECT_EQ(fs::current_path().string() + "/", RealFolder(t.path()));
        EXPECT_FALSE(ui.locked || ui.busy);
        RemoveTempFolder(work);  // the user's own folders may be read-only
        fs::remove_all(work + ".target");
    }
}

// A work folder an earlier run kept (its scan stopped with an error) goes when the next run
// takes it, and the log names what went with it.
TEST_F(Faults, WhatAKeptWorkFolderHeldIsNamedWhenTheNextRunRemovesIt) {
    const std::string archive = t.path() + "m.miz";
    MakeArchive(archive, {{"mission", kMission}, {"l10n/DEFAULT/dictionary", "dictionary = {}\n"}});
    app.scanMission = [](TalvoraApp&) { throw EInOutError("the disk went away"); };
    DropFiles(app, {archive});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    ASSERT_TRUE(fs::exists(t.path() + "tmp-overview-7z/mission"));
    app.scanMission = [this](TalvoraApp& a) {
        ++scans;
        a.scan.AddLog("scanned");
    };
    DropFiles(app, {archive});
    const std::vector<std::string> log = ui.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), " - what an earlier run left in '" + t.path() +
                               "tmp-overview-7z/' is removed: 'dictionary', 'm.miz', 'mission'");
    EXPECT_EQ(std::count(log.begin(), log.end(), log.front()), 1);
    EXPECT_EQ(scans, 1);
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));

    // A run that finds no earlier work says nothing of it.
    DropFiles(app, {archive});
    EXPECT_EQ(ui.Log().front().find(" - what an earlier run left"), std::string::npos);
}

TEST_F(Faults, OnlyTheArchivesOwnMissionAndDictionaryAreRead) {
    std::string mission, dictionary;
    app.scanMission = [&](TalvoraApp& a) {
        mission = a.scan.missionLines.Text();
        dictionary = a.scan.dictLines.Text();
    };
    using Entries = std::vector<std::pair<std::string, std::string>>;
    const Entries own = {{"mission", kMission},
                         {"l10n/DEFAULT/dictionary", "dictionary = { -- own\n}\n"}};
    const Entries others = {{"sub/mission", kOtherMission},
                            {"sub/dictionary", "dictionary = { -- other\n}\n"},
                            {"l10n/RU/dictionary", "dictionary = { -- other\n}\n"}};
    // Whichever comes last in the archive, the archive's own entries are read.
    for (bool othersFirst : {true, false}) {
        SCOPED_TRACE(othersFirst ? "others first" : "others last");
        Entries entries = othersFirst ? others : own;
        for (const auto& e : othersFirst ? own : others)
            entries.push_back(e);
        const std::string archive = t.path() + "m.miz";
        MakeZip(archive, entries);
        mission.clear();
        DropFiles(app, {archive});
        EXPECT_EQ(mission, "mission = \r\n{\r\n}\r\n");
        EXPECT_EQ(dictionary, "dictionary = { -- own\r\n}\r\n");
    }
}

TEST_F(Faults, SavedOutputsReplaceLinksNeverTheirTargets) {
    // A mission pack unpacked with its links may hold "m.txt -> ../../.bashrc".
    std::string archive = Archive("m.miz");
    DropFiles(app, {archive});
    ASSERT_EQ(scans, 1);
    app.scan.csvLines.Add("a;b");
    const SaveNames names = SaveNamesFor(archive);
    const std::string precious = t.Write("elsewhere/precious", "the user's own file\n");
    // Only files of the test's own folder are ever a link's target: with the fault a target
    // is written to or replaced.
    for (const std::string& output : {names.log, names.csv, names.txt}) {
        for (const std::string& target :
             {std::string("elsewhere/precious"), precious, std::string("elsewhere/none")}) {
            SCOPED_TRACE(output + " -> " + target);
            for (const std::string& name : {names.log, names.csv, names.txt})
                fs::remove(name);
            fs::create_symlink(target, output);
            dialogs.errors.clear();
            RunGuarded([&] { SaveResults(app); });
            EXPECT_TRUE(dialogs.errors.empty());
            EXPECT_EQ(ReadFile(precious), "the user's own file\n");
            EXPECT_FALSE(fs::exists(t.path() + "elsewhere/none"));
            for (const std::string& name : {names.log, names.csv, names.txt}) {
                EXPECT_FALSE(fs::is_symlink(name)) << name;
                EXPECT_TRUE(fs::is_regular_file(name)) << name;
            }
            EXPECT_EQ(ReadFile(names.csv), "a;b\r\n");
        }
    }
    // Nothing but the archive, the three outputs and the other folder: no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(t.path()), fs::directory_iterator{}), 5);
}

TEST_F(Faults, SaveStoppedHalfWayLeavesTheEarlierOutputs) {
    std::string archive = Archive("m.miz");
    DropFiles(app, {archive});
    ASSERT_EQ(scans, 1);
    app.scan.csvLines.Add("a;b");
    ui.memMission.Lines().Add("Take off at dawn.");
    const SaveNames names = SaveNamesFor(archive);
    SaveResults(app);
    const std::string log = ReadFile(names.log), csv = ReadFile(names.csv),
                      txt = ReadFile(names.txt);
    ASSERT_FALSE(log.empty() || csv.empty() || txt.empty());

    // One of the three outgrows what the disk takes (a file size limit does it without
    // root); the other two fit. The three earlier files stay as they were, together.
    struct Case {
        const char* what;
        std::string name;
        std::function<void()> grow;
    };
    const std::string line(100, 'x');
    const Case cases[] = {
        {"log", names.log,
         [&] {
             for (int i = 0; i < 100; ++i)
                 ui.lstAnalysis.Items().Add(line);
         }},
        {"overview", names.csv,
         [&] {
             for (int i = 0; i < 100; ++i)
                 app.scan.csvLines.Add(line);
         }},
        {"descriptions", names.txt,
         [&] {
             for (int i = 0; i < 100; ++i)
                 ui.memMission.Lines().Add(line);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.grow();
        dialogs.errors.clear();
        {
            FileSizeLimit limit(8192);
            RunGuarded([&] { SaveResults(app); });
        }
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_NE(dialogs.errors[0].find(c.name), std::string::npos) << dialogs.errors[0];
        EXPECT_NE(dialogs.errors[0].find("File too large"), std::string::npos);
        EXPECT_EQ(ReadFile(names.log), log);
        EXPECT_EQ(ReadFile(names.csv), csv);
        EXPECT_EQ(ReadFile(names.txt), txt);
        EXPECT_EQ(std::distance(fs::directory_iterator(t.path()), fs::directory_iterator{}), 4);
        // The grown list is put back for the next case.
        ClearResults(app);
        app.scan.csvLines.Add("a;b");
        ui.memMission.Lines().Add("Take off at dawn.");
    }
}

TEST_F(Faults, ArchiveThatIsAPipeIsRefusedWithoutWaiting) {
    // Opening a named pipe for reading waits for a writer that never comes.
    const std::string pipe = t.path() + "m.miz";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    DropFiles(app, {pipe});
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{
                                    "Uhm... No, please drop a DCS World .miz file!\nCannot open '" +
                                    pipe + "': Is a named pipe"});
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(ui.Log().empty());
    EXPECT_EQ(scans, 0);
    EXPECT_FALSE(ui.busy);
    EXPECT_TRUE(fs::is_fifo(pipe));

    // Put in the archive's place after the lock check, the copy refuses it too.
    ui.lstAnalysis.Items().Clear();
    EXPECT_EQ(ExtractArchive(app, Placed(pipe)), "invalid");
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{":( Unsolicited error during processing :("}));
}

TEST(FaultsAtClose, SettingsThatCannotBeWrittenDoNotKeepTheProgramOpen) {
    TempFolder t;
    CapturedDialogs dialogs;
    fs::create_directory(t.path() + "run");
    fs::permissions(t.path() + "run", fs::perms::owner_all);
    setenv("MISSION_TOOLS_LOCK_FOLDER", (t.path() + "run").c_str(), 1);
    // The settings file's folder is a file: no write can succeed, for root neither.
    t.Write("blocked", "a file");
    const std::string ini = t.path() + "blocked/talvora.ini";
    SetTalvoraIniPath(ini);
    Application->ShowMainForm = true;
    CreateTalvoraForms();
    Application->Run();
    frmMizDescr->Show();
    frmInstructions->Show();
    frmInstructions->UserClose();
    EXPECT_FALSE(frmInstructions->Visible());
    frmMainMizCont->mnuExit.UserClick();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(frmMizDescr->Visible());
    // Each window that could not keep its settings said so.
    EXPECT_EQ(dialogs.errors.size(), 3u);
    for (const std::string& e : dialogs.errors)
        EXPECT_NE(e.find(ini), std::string::npos) << e;
    Application->ResetForTests();
    frmMainMizCont = nullptr;
    frmAbout = nullptr;
    frmInstructions = nullptr;
    frmMizDescr = nullptr;
    SetTalvoraIniPath("");
}

// In a team folder another member moves the archive's folder aside and puts a link to a folder
// of theirs in its place: during the scan, or between the run and Save. The run and the save
// stay in the folder the archive was taken in from; theirs gets nothing.
TEST_F(Faults, TheArchivesFolderSwappedForALinkMeanwhileSendsNothingElsewhere) {
    for (bool duringScan : {true, false}) {
        SCOPED_TRACE(duringScan ? "during the scan" : "between the run and Save");
        fs::current_path(t.path());
        ASSERT_EQ(chmod(t.path().c_str(), 0777), 0);
        const std::string mine = t.path() + "mine", theirs = t.path() + "theirs";
        const std::string moved = mine + ".moved";
        ASSERT_EQ(mkdir(mine.c_str(), 0755), 0);
        const std::string archive = mine + "/m.miz";
        MakeArchive(archive, {{"mission", kMission}});
        ASSERT_TRUE(MakeTheirFolder(theirs, {{"m.log", "their log"}, {"m.txt", "their text"}}));
        const std::vector<std::string> theirsBefore = FolderListing(theirs);
        const auto scan = app.scanMission;
        if (duringScan)
            app.scanMission = [&](TalvoraApp& a) {
                ASSERT_TRUE(SwapFolderForLink(mine, theirs));
                scan(a);
            };
        DropFiles(app, {archive});
        app.scanMission = scan;
        if (!duringScan) {
            ASSERT_TRUE(SwapFolderForLink(mine, theirs));
        }
        SaveResults(app);

        EXPECT_EQ(scans, 1);
        EXPECT_FALSE(fs::exists(moved + "/tmp-overview-7z"));
        for (const char* name : {"m.log", "m.csv", "m.txt"})
            EXPECT_TRUE(fs::is_regular_file(moved + "/" + name)) << name;
        EXPECT_NE(ReadFile(moved + "/m.log").find("scanned"), std::string::npos);
        EXPECT_EQ(FolderListing(theirs), theirsBefore);
        scans = 0;
        fs::current_path(t.path());
        fs::remove_all(mine);
        fs::remove_all(moved);
        RemoveTempFolder(theirs);
    }
}
