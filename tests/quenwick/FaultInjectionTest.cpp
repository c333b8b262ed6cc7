// Each outside step of a Quenwick run fails in turn: 7-Zip when extracting and when packing,
// the work folder, the copies and the writes of the mission, the backup and the archive.
// Unless the run reports the update, the archive and every backup stay byte for byte; the
// window comes back and the log (or, where the run has no log line, the error box) says
// what happened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "AclBytes.h"
#include "CapturedDialogs.h"
#include "FileReplace.h"
#include "FileUtils.h"
#include "Forms.h"
#include "InstrNVG.h"
#include "MainNVG.h"
#include "ReqMods.h"
#include "SevenZip.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "UnopenableArchives.h"
#include "WorkFolderCases.h"

namespace fs = std::filesystem;

namespace {

const std::string kSevenZip = "/usr/bin/7z";

// A harrier in day setup, after padding lines that make the text large and let the pass
// pause for messages.
std::string Mission(int padding) {
    std::string m = "mission = \n{\n";
    for (int i = 0; i < padding; ++i)
        m += "\t[\"pad\"] = " + std::to_string(i) + ",\n";
    m += "\t\t\t\t\t[\"MountNVG\"] = false,\n\t\t\t\t[\"type\"] = \"AV8BNA\",\n} -- end\n";
    return m;
}

class NvgFaults : public testing::Test {
  public:  // the cases reach in through a reference
    void SetUp() override {
        cwd = GetCurrentDir();
        frmReqMods = &reqMods;
        w.sevenZipExe = kSevenZip;
        savedBackend = Application->Backend;
        w.iniFile = dir.path + "/quenwick.ini";
        w.chkEnableNVG.SetChecked(true);
        w.modules[nvgHarriers]->SetChecked(true);
        w.chkBackupMiz.SetChecked(true);
    }
    void TearDown() override {
        Application->Backend = savedBackend;
        frmReqMods = nullptr;
        EXPECT_EQ(GetCurrentDir(), cwd);  // the run never moves the process's folder
    }

    // raid.miz with the mission, dated so that its backup is raid.20240203_090506.
    std::string Archive(int padding = 0) {
        const std::string archive = dir / "raid.miz";
        MakeArchive(archive, {{"mission", Mission(padding)}});
        EXPECT_TRUE(SetFileTime(archive, LocalTime(2024, 2, 3, 9, 5, 6)));
        return archive;
    }
    // A 7-Zip stand-in: onExtract for "e", onUpdate for "a", the real one ("$real") lists.
    std::string Fake(const std::string& onExtract, const std::string& onUpdate,
                     mode_t mode = 0755) {
        const std::string path = dir.Write(
            "bin/7z", "#!/bin/sh\nreal=" + ShellQuoted(kSevenZip) + "\ncase \"$1\" in\n e) " +
                          onExtract + " ;;\n a) " + onUpdate + " ;;\n l) $real \"$@\" ;;\nesac\n");
        chmod(path.c_str(), mode);
        return path;
    }
    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (int i = 0; i < w.lstChanges.Items().Count(); ++i)
            out.emplace_back(w.lstChanges.Items()[i]);
        return out;
    }
    // The lines follow each other in the log; a "*" in an expected line stands for any text.
    bool Logged(const std::vector<std::string>& lines) const {
        std::vector<std::string> log = Log();
        auto matches = [](const std::string& have, const std::string& want) {
            const size_t star = want.find('*');
            if (star == std::string::npos) return have == want;
            return have.size() + 1 >= want.size() && have.starts_with(want.substr(0, star)) &&
                   have.ends_with(want.substr(star + 1));
        };
        return std::search(log.begin(), log.end(), lines.begin(), lines.end(), matches) !=
               log.end();
    }
    // Every file beside the archive but the work folder's, with its bytes.
    std::vector<std::pair<std::string, std::string>> Files() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.is_regular_file() && e.path().filename() != "quenwick.ini")
                files.emplace_back(e.path().filename(), ReadFileBytes(e.path()));
        std::sort(files.begin(), files.end());
        return files;
    }

    TempDir dir;
    std::string cwd;
    TBackend savedBackend;
    CapturedDialogs dialogs;
    TfrmReqMods reqMods;
    TfrmMainNVG w;
    std::optional<FileSizeLimit> limit;  // a case's file size limit, lifted after its run
};

const std::vector<std::string> kCancelled = {":( Processing cancelled :(", ""};
const char* const kNotStartedExtracting =
    "*** Error CreateProcess : could not start 7_zip archiving :(";
const char* const kNotStartedPacking =
    "*** Error CreateProcess: could not start 7-Zip archiving :(";
const std::vector<std::string> kWentWrong = {"Outch: Something went wrong :(",
                                             "       misFile = 'failure'"};
// The mission was rewritten but could not be packed: it stays for the user.
const std::vector<std::string> kMissionKept = {" - the changed 'mission' stays in '*/tmp-nvg-7z/'",
                                               "Archive update failed :("};
// A failed backup or replacement, with the system's own reason for it; the rewritten mission
// stays for the user.
std::vector<std::string> UpdateFailed(const std::string& reason) {
    return {"Error during archive update :(",
            " - *" + reason,
            std::string(60, 'v'),
            "Ooops :( 7-Zip exit code = 0 :(",
            " - ? .miz archive open in 7-Zip",
            " - ? readonly .miz archive",
            " - ? locked files",
            std::string(60, '^'),
            kMissionKept[0],
            kMissionKept[1]};
}

std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

}  // namespace

TEST_F(NvgFaults, EachStepOfTheRunFailsInTurn) {
    struct Case {
        const char* what;
        // Makes the fault; returns the archive to drop.
        std::function<std::string(NvgFaults&)> arrange;
        std::vector<std::string> lines;  // appear in this order in the log
        int beeps = 0;
        const char* error = nullptr;  // a part of the error box's text, when one is due
    };
    const Case cases[] = {
        // A start that fails names the program and the system's reason, for each call.
        {"7-Zip missing",
         [](NvgFaults& f) {
             f.w.sevenZipExe = f.dir / "bin/none";
             return f.Archive();
         },
         Then({kNotStartedExtracting, " - No such file or directory: '*/bin/none'"}, kCancelled)},
        {"7-Zip not executable",
         [](NvgFaults& f) {
             f.w.sevenZipExe = f.Fake("exit 0", "exit 0", 0644);
             return f.Archive();
         },
         Then({kNotStartedExtracting, " - Permission denied: '*/bin/7z'"}, kCancelled)},
        {"7-Zip gone once it listed the archive",
         [](NvgFaults& f) {
             f.w.sevenZipExe = f.dir.Write("bin/7z", "#!/bin/sh\n/usr/bin/7z \"$@\"; rm \"$0\"\n");
             chmod(f.w.sevenZipExe.c_str(), 0755);
             return f.Archive();
         },
         Then({kNotStartedExtracting, " - No such file or directory: '*/bin/7z'"}, kCancelled)},
        {"no 7-Zip found at start-up",
         [](NvgFaults& f) {
             f.w.sevenZipExe = "";
             return f.Archive();
         },
         Then({kNotStartedExtracting, " - no 7-Zip was found at start-up"}, kCancelled)},
        {"7-Zip killed while extracting",
         [](NvgFaults& f) {
             f.w.sevenZipExe = f.Fake("$real \"$@\" >/dev/null; kill -9 $$", "exit 0");
             return f.Archive();
         },
         Then({"*** Error: GetExitCodeProcess failure :("}, kCancelled)},
        {"7-Zip leaves no mission",
         [](NvgFaults& f) {
             f.w.sevenZipExe = f.Fake("exit 0", "exit 0");
             return f.Archive();
         },
         Then({"Ooops :( No 'mission' file in zip archive ?? :("}, kWentWrong), 1},
        // The run works in the folder it holds, but 7-Zip reaches the files by their full
        // paths: a work folder, or a copy in it, whose path the system cannot take is never
        // made.
        {"work folder's path too long for the system",
         [](NvgFaults& f) {
             // The archive's folder has 4,086 characters and its path fits; the work
             // folder's does not.
             std::string archive = MakeFolderOfLength(fs::canonical(f.dir.path), 4087) + "raid.miz";
             fs::rename(f.Archive(), archive);
             return archive;
         },
         Then({"*** Error: Working directory creation failure"}, kCancelled)},
        {"path of the archive's copy too long for the system",
         [](NvgFaults& f) {
             // The work folder's path fits; the copy's in it does not.
             std::string archive = MakeFolderOfLength(fs::canonical(f.dir.path), 4085) + "raid.miz";
             fs::rename(f.Archive(), archive);
             return archive;
         },
         Then({":( Unsolicited error during processing :("}, kCancelled)},
        {"work folder cannot be made: the archive's folder is read-only",
         [](NvgFaults& f) {
             if (geteuid() == 0) return std::string();  // permission bits do not stop root
             fs::create_directory(f.dir / "ro");
             std::string archive = f.dir / "ro/raid.miz";
             fs::rename(f.Archive(), archive);
             chmod((f.dir / "ro").c_str(), 0555);
             return archive;
         },
         Then({"*** Error: Working directory creation failure"}, kCancelled)},
        {"copy into the work folder fails half-way",
         [](NvgFaults& f) {
             std::string archive = f.Archive();
             f.limit.emplace(fs::file_size(archive) / 2);
             return archive;
         },
         Then({":( Unsolicited error during processing :("}, kCancelled)},
        {"7-Zip's own write fails half-way when extracting",
         [](NvgFaults& f) {
             std::string archive = f.Archive(2000);  // a small archive, a large mission
             f.limit.emplace(8192);
             return archive;
         },
         Then({"Ooops :( 7-Zip exit code = 2 :("}, kWentWrong), 1},
        {"7-Zip gone when packing",
         [](NvgFaults& f) {
             f.w.sevenZipExe = f.Fake("$real \"$@\" >/dev/null; rm \"$0\"", "exit 0");
             return f.Archive();
         },
         Then({kNotStartedPacking, " - No such file or directory: '*/bin/7z'"}, kMissionKept)},
        {"7-Zip gone once it packed, before it lists the packed copy",
         [](NvgFaults& f) {
             f.w.sevenZipExe =
                 f.Fake("$real \"$@\" >/dev/null", "$real \"$@\" >/dev/null; rm \"$0\"");
             return f.Archive();
         },
         Then({kNotStartedPacking, " - No such file or directory: '*/bin/7z'"}, kMissionKept)},
        {"7-Zip killed while packing",
         [](NvgFaults& f) {
             f.w.sevenZipExe =
                 f.Fake("$real \"$@\" >/dev/null", "$real \"$@\" >/dev/null; kill -9 $$");
             return f.Archive();
         },
         Then({":( GetExitCodeProcess failure :("}, kMissionKept)},
        {"7-Zip fails when packing, as on a full disk",
         [](NvgFaults& f) {
             f.w.sevenZipExe = f.Fake("$real \"$@\" >/dev/null", "exit 2");
             return f.Archive();
         },
         Then({std::string(60, 'v'), "Ooops :( 7-Zip exit code = 2 :(",
               " - ? .miz archive open in 7-Zip", " - ? readonly .miz archive", " - ? locked files",
               std::string(60, '^')},
              kMissionKept)},
        {"7-Zip packs nothing",
         [](NvgFaults& f) {
             f.w.sevenZipExe = f.Fake("$real \"$@\" >/dev/null", "rm \"$3\"");
             return f.Archive();
         },
         Then({":( The updated copy of 'raid.miz' lacks entries of the archive; the archive is "
               "left as it is :("},
              kMissionKept)},
        // The copy went after its check: 7-Zip makes a new archive of the mission alone.
        {"7-Zip makes a new archive of the mission alone",
         [](NvgFaults& f) {
             f.w.sevenZipExe =
                 f.Fake("$real \"$@\" >/dev/null", "rm \"$3\" && $real \"$@\" >/dev/null");
             const std::string archive = f.dir / "raid.miz";
             MakeArchive(archive, {{"mission", Mission(0)}, {"options", "options = {}\n"}});
             SetFileTime(archive, LocalTime(2024, 2, 3, 9, 5, 6));
             return archive;
         },
         Then({":( The updated copy of 'raid.miz' lacks entries of the archive; the archive is "
               "left as it is :("},
              kMissionKept)},
        {"mission write fails half-way",
         [](NvgFaults& f) {
             std::string archive = f.Archive(2500);
             // The limit comes once the extraction is done, while the pass runs.
             Application->Backend.processMessages = [&f] {
                 if (!f.limit) f.limit.emplace(4096);
             };
             return archive;
         },
         {"Apply Night Operation", "to", " - Harriers", ""},
         0,
         "File too large"},
        {"new archive write fails half-way",
         [](NvgFaults& f) {
             // The packed archive outgrows a limit the mission and the backup stay under.
             f.w.sevenZipExe = f.Fake("ulimit -S -f unlimited; $real \"$@\" >/dev/null",
                                      "ulimit -S -f unlimited; $real \"$@\" >/dev/null && "
                                      "head -c 65536 /dev/zero >> \"$3\"");
             std::string archive = f.Archive(500);
             f.limit.emplace(32768);
             return archive;
         },
         Then({"Saved original .miz archive as 'raid.20240203_090506'."},
              UpdateFailed("File too large"))},
        {"backup write fails half-way",
         [](NvgFaults& f) {
             // Packing lowers the limit of the program that started it.
             f.w.sevenZipExe = f.Fake("$real \"$@\" >/dev/null",
                                      "$real \"$@\" >/dev/null && prlimit --pid $PPID --fsize=64:");
             f.limit.emplace(RLIM_INFINITY);  // puts the limit back afterwards
             return f.Archive();
         },
         UpdateFailed("File too large")},
        {"backup name taken by a folder",
         [](NvgFaults& f) {
             fs::create_directory(f.dir / "raid.20240203_090506");
             return f.Archive();
         },
         UpdateFailed("Is a directory")},
        {"read-only archive with the backup an earlier such run left",
         [](NvgFaults& f) {
             std::string archive = f.Archive();
             fs::copy_file(archive, f.dir / "raid.20240203_090506");
             chmod(archive.c_str(), 0444);
             return archive;
         },
         Then({"Saved original .miz archive as 'raid.20240203_090506'."},
              UpdateFailed("Permission denied"))},
        // Only the archive's own mission is taken, by its full path; an archive where that
        // path names more than one file is refused.
        {"a second mission at the archive's root",
         [](NvgFaults& f) {
             MakeZip(f.dir / "raid.miz", {{"mission", Mission(0)}, {"mission", Mission(1)}});
             return f.dir / "raid.miz";
         },
         Then({"Ooops :( More than one 'mission' in zip archive ?? :("}, kWentWrong), 1},
        {"a mission inside a folder named mission",
         [](NvgFaults& f) {
             MakeZip(f.dir / "raid.miz", {{"mission/mission", Mission(0)}});
             return f.dir / "raid.miz";
         },
         Then({"Ooops :( More than one 'mission' in zip archive ?? :("}, kWentWrong), 1},
        // Only the very copy the mission came from is packed; 7-Zip would make a new archive
        // of the mission alone where none stands.
        {"work copy gone before packing",
         [](NvgFaults& f) {
             // While the pass runs, after the extraction.
             Application->Backend.processMessages = [&f] {
                 fs::remove(f.w.workHold.Inside() + "raid.miz");
             };
             return f.Archive(2500);
         },
         Then({":( The copy of 'raid.miz' in '*' is gone or was changed; the archive is left "
               "as it is :("},
              kMissionKept)},
        {"work copy replaced before packing",
         [](NvgFaults& f) {
             Application->Backend.processMessages = [&f] {
                 const std::string copy = f.w.workHold.Inside() + "raid.miz";
                 if (fs::exists(copy + ".new")) return;
                 fs::copy_file(copy, copy + ".new");
                 fs::rename(copy + ".new", copy);
                 fs::copy_file(copy, copy + ".new");  // once
             };
             return f.Archive(2500);
         },
         Then({":( The copy of 'raid.miz' in '*' is gone or was changed; the archive is left "
               "as it is :("},
              kMissionKept)},
        {"archive dated before 1980, with the backup on",
         [](NvgFaults& f) {
             std::string archive = f.Archive();
             SetFileTime(archive, LocalTime(1975, 2, 3, 9, 5, 6));
             return archive;
         },
         UpdateFailed("raid.miz' is out of range (1980 to 2107)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.sevenZipExe = kSevenZip;
        dialogs.beeps = 0;
        dialogs.messages.clear();
        dialogs.errors.clear();
        Application->Backend.processMessages = nullptr;
        dir.Write("raid.20230101_120000", "an older backup");
        const std::string archive = c.arrange(*this);
        if (archive.empty()) {
            std::cout << "Row left out, " << c.what << ": permission bits do not stop root\n";
            continue;
        }
        const std::string before = ReadFileBytes(archive);
        const auto filesBefore = Files();
        try {
            WMDropFiles(w, {archive});
        } catch (const std::exception& e) {
            // What leaves the handler ends at the application's error box.
            Application->ShowException(e);
        }
        limit.reset();

        EXPECT_TRUE(Logged(c.lines)) << ::testing::PrintToString(Log());
        EXPECT_FALSE(Logged({"Updated .miz file with modified 'mission' :)"}));
        EXPECT_EQ(ReadFileBytes(archive), before);
        // Nothing beside the archive changed; only a backup that was not there may come,
        // as a true copy of the archive.
        auto filesAfter = Files();
        const auto backup = std::make_pair(std::string("raid.20240203_090506"), before);
        if (std::find(filesBefore.begin(), filesBefore.end(), backup) == filesBefore.end())
            std::erase(filesAfter, backup);
        EXPECT_EQ(filesAfter, filesBefore);
        // The backup is logged exactly when a true copy stands under its name.
        const std::string backupFile = dir / "raid.20240203_090506";
        EXPECT_EQ(Logged({"Saved original .miz archive as 'raid.20240203_090506'."}),
                  fs::is_regular_file(backupFile) && ReadFileBytes(backupFile) == before);
        EXPECT_EQ(dialogs.beeps, c.beeps);
        EXPECT_EQ(dialogs.messages, dialogs.errors);  // no box but the error's
        if (c.error) {
            ASSERT_EQ(dialogs.errors.size(), 1u);
            EXPECT_NE(dialogs.errors[0].find(c.error), std::string::npos) << dialogs.errors[0];
        } else {
            EXPECT_TRUE(dialogs.errors.empty());
        }
        // The work folder goes at the end of the run, unless the log says it is kept; a
        // changed mission it keeps is the rewritten one.
        const bool missionKept = Logged({kMissionKept[0]});
        if (ExtractFilePath(archive) != dir.path + "/") {
            EXPECT_FALSE(HoldsEntry(ExtractFilePath(archive), "tmp-nvg-7z"));
        }
        if (fs::exists(dir / "tmp-nvg-7z")) {
            EXPECT_TRUE(missionKept ||
                        Logged({" - the work folder '" + dir / "tmp-nvg-7z' is kept"}))
                << ::testing::PrintToString(Log());
        }
        if (missionKept) {
            EXPECT_NE(ReadFileBytes(dir / "tmp-nvg-7z/mission").find("[\"MountNVG\"] = true"),
                      std::string::npos);
        }
        EXPECT_FALSE(w.running);
        EXPECT_TRUE(w.grpApply.Enabled() && w.btnOpen.Enabled() && w.btnSave.Enabled() &&
                    w.chkBackupMiz.Enabled() && w.mnuFile.Enabled && w.mnuExit.Enabled);
        EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
        RemoveTempFolder(dir.path);
        fs::create_directory(dir.path);
    }
}

TEST_F(NvgFaults, SoundArchivesAreUpdatedWhateverTheirEntryBitsDatesAndComments) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool backup = false;
    };
    const std::string options = "options = {}\n";
    const Case cases[] = {
        {"a mission stored read-only",
         [&](const std::string& a) {
             MakeZip(a, {{"mission", Mission(0)}, {"options", options}}, "", 0x0314,
                     0100444u << 16);
         }},
        {"a mission stored with no bits at all",
         [&](const std::string& a) {
             MakeZip(a, {{"mission", Mission(0)}, {"options", options}}, "", 0x0314,
                     0100000u << 16);
         }},
        {"a mission with the DOS read-only bit",
         [&](const std::string& a) {
             MakeZip(a, {{"mission", Mission(0)}, {"options", options}}, "", 20, 1);
         }},
        {"a comment that reads like a second mission",
         [&](const std::string& a) {
             MakeZip(a, {{"mission", Mission(0)}, {"options", options}},
                     "notes\n}\n\n----------\nPath = mission\n\nPath = mission\n");
         }},
        {"an entry named mission and a CR",
         [&](const std::string& a) {
             MakeZip(a, {{"mission", Mission(0)}, {"options", options}, {"mission\r", "x"}});
         }},
        // Nothing needs the date while the backup is off.
        {"dated after 2107",
         [&](const std::string& a) {
             MakeZip(a, {{"mission", Mission(0)}, {"options", options}});
             SetFileTime(a, LocalTime(2200, 1, 1, 12, 0, 0));
         }},
    };
    w.chkBackupMiz.SetChecked(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = dir / "raid.miz";
        c.make(archive);
        WMDropFiles(w, {archive});
        EXPECT_TRUE(Logged({"Updated .miz file with modified 'mission' :)"}))
            << ::testing::PrintToString(Log());
        TempDir out;
        SevenZipRun run = RunSevenZipIn(kSevenZip, {"x", "-y", "--", archive}, out.path);
        ASSERT_TRUE(run.started && run.exitKnown && run.exitCode == 0);
        // 7-Zip gives each file its stored bits: with none, only root could read it.
        for (const char* name : {"mission", "options"})
            fs::permissions(out / name, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_NE(ReadFile(out / "mission").find("[\"MountNVG\"] = true"), std::string::npos);
        EXPECT_EQ(ReadFile(out / "options"), options);
        EXPECT_FALSE(fs::exists(dir / "tmp-nvg-7z"));
        EXPECT_TRUE(dialogs.errors.empty());
        RemoveTempFolder(dir.path);
        fs::create_directory(dir.path);
    }
}

// An archive the run cannot open is named with the system's reason, whichever way it came in,
// and nothing is done: a missing one, a link that cannot be followed, a folder. What is there
// but cannot be opened is named in a box too, with a beep, since the line may be cut (a drop of
// it starts no run: RefusedDrops.h). A link put in the archive's place since it was taken in is
// named as such, not as a loop of links.
TEST_F(NvgFaults, AnArchiveThatCannotBeOpenedIsNamedWithTheSystemsReason) {
    struct Case {
        std::string what, chosen, line;
        std::string box = "";                       // the box the run shows, with a beep
        std::function<void()> meanwhile = nullptr;  // after the intake: Repeat alone finds it
    };
    dir.Write("other.miz", "another archive");  // where the links put in place lead
    const std::string swapped = dir.Write("swapped.miz", "the archive");
    const std::string real = dir.Write("real.miz", "the archive");
    const std::string via = dir / "via.miz";
    fs::create_symlink("real.miz", via);
    auto linkInItsPlace = [&](const std::string& file) {
        return [=] {
            fs::remove(file);
            fs::create_symlink("other.miz", file);
        };
    };
    const std::string putThere = ": a link was put in the archive's place since it was chosen";
    std::vector<Case> cases = {
        {"missing", dir / "gone.miz",
         "Ooops :( '" + dir / "gone.miz" + "' does not exist: No such file or directory :("},
        // The chosen file, or the one a chosen link led to, swapped for a link to another
        // archive: that is never read in its place.
        {"a link put in the chosen file's place", swapped,
         "Ooops :( Cannot open '" + swapped + "'" + putThere + " :(",
         "Cannot open '" + swapped + "'" + putThere, linkInItsPlace(swapped)},
        {"a link put where the chosen link led", via,
         "Ooops :( Cannot open '" + via + "'" + putThere + " :(",
         "Cannot open '" + via + "'" + putThere, linkInItsPlace(real)},
    };
    for (const UnopenableArchive& u : kUnopenableArchives) {
        const std::string folder = dir / u.what + "/";
        fs::create_directory(folder);
        const std::string chosen = u.make(folder);
        cases.push_back({u.what, chosen,
                         "Ooops :( Cannot open '" + chosen + "': " + u.reason + " :(",
                         "Cannot open '" + chosen + "': " + u.reason});
    }
    const FileDialogHooks savedFileDialogs = FileDialogs();
    const struct Road {
        const char* what;
        std::function<void(const Case&)> take;
        bool afterIntake = false;  // meanwhile happens between the intake and the run
    } roads[] = {{"repeated",
                  [&](const Case& c) {
                      ArchivePlace place;
                      TakePlace(place, c.chosen);  // as an earlier run took it in
                      TakeArchive(w, std::move(place));
                      if (c.meanwhile) c.meanwhile();
                      btnRepeatClick(w);
                  },
                  true},
                 {"opened", [&](const Case& c) {
                      FileDialogs().openFile = [&](TOpenDialog& d) {
                          d.FileName = c.chosen;
                          return true;
                      };
                      btnOpenClick(w);
                  }}};
    for (const Case& c : cases) {
        for (const Road& road : roads) {
            if (c.meanwhile && !road.afterIntake) continue;
            SCOPED_TRACE(c.what + " " + road.what);
            w.barStatus.SimpleText = "Processing 'earlier.miz' ... done";
            dialogs.messages.clear();
            dialogs.beeps = 0;
            road.take(c);
            EXPECT_EQ(Log(), Then({c.line}, kCancelled));
            EXPECT_EQ(w.barStatus.SimpleText,
                      "Processing '" + ExtractFileName(c.chosen) + "' ... cancelled");
            EXPECT_FALSE(fs::exists(ExtractFilePath(c.chosen) + "tmp-nvg-7z"));
            EXPECT_EQ(dialogs.messages,
                      c.box.empty() ? std::vector<std::string>{} : std::vector{c.box});
            EXPECT_EQ(dialogs.beeps, c.box.empty() ? 0 : 1);
        }
    }
    FileDialogs() = savedFileDialogs;
}

TEST_F(NvgFaults, ChangeLogSaveStoppedHalfWayLeavesTheEarlierLog) {
    std::string archive = Archive();
    WMDropFiles(w, {archive});
    ASSERT_TRUE(Logged({"Updated .miz file with modified 'mission' :)"}));
    const std::string after = ReadFileBytes(archive);
    const std::string logFile = dir / "raid - quenwick.log";
    const std::string earlier = "the log of an earlier run\r\n";
    dir.Write("raid - quenwick.log", earlier);
    for (int i = 0; i < 100; ++i)
        AddLog(w, std::string(100, 'x'));
    const std::vector<std::string> logBefore = Log();
    try {
        // A file size limit stops the write half-way, as a full disk would, without root.
        FileSizeLimit limit(4096);
        btnSaveClick(w);
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_NE(dialogs.errors[0].find(logFile), std::string::npos);
    EXPECT_NE(dialogs.errors[0].find("File too large"), std::string::npos);
    EXPECT_EQ(dialogs.messages, dialogs.errors);  // no "Log saved" box,
    EXPECT_EQ(Log(), logBefore);                  // nor a "Log saved" line
    EXPECT_EQ(w.lstChanges.ItemIndex(), w.lstChanges.Items().Count() - 1);
    EXPECT_EQ(ReadFileBytes(logFile), earlier);
    EXPECT_EQ(ReadFileBytes(archive), after);
    // Beside the archive: the archive, its backup, the log and the older backup; no
    // temporary file.
    EXPECT_EQ(Files().size(), 3u);
}

TEST_F(NvgFaults, LinksInTheBackupsAndTheLogsPlaceAreReplacedNeverFollowed) {
    // A mission pack unpacked with its links may hold "raid - quenwick.log -> ../../.bashrc".
    const std::string backup = "raid.20240203_090506", log = "raid - quenwick.log";
    // Only files of the test's own folder are ever a link's target: with the fault a target
    // is written to or replaced.
    for (const std::string& output : {backup, log}) {
        for (const std::string& target :
             {std::string("elsewhere/precious"), dir / "elsewhere/precious",
              std::string("elsewhere/none")}) {
            SCOPED_TRACE(output + " -> " + target);
            const std::string precious = dir.Write("elsewhere/precious", "the user's own file\n");
            const std::string archive = Archive();
            const std::string before = ReadFileBytes(archive);
            fs::create_symlink(target, dir / output);
            WMDropFiles(w, {archive});
            EXPECT_TRUE(Logged({"Saved original .miz archive as '" + backup + "'."}));
            EXPECT_TRUE(Logged({"Updated .miz file with modified 'mission' :)"}));
            btnSaveClick(w);
            EXPECT_EQ(ReadFileBytes(precious), "the user's own file\n");
            EXPECT_FALSE(fs::exists(dir / "elsewhere/none"));
            EXPECT_FALSE(fs::is_symlink(dir / output));
            EXPECT_EQ(ReadFileBytes(dir / backup), before);
            EXPECT_NE(ReadFileBytes(dir / log).find("Log saved to"), std::string::npos);
            EXPECT_TRUE(dialogs.errors.empty());
            RemoveTempFolder(dir.path);
            fs::create_directory(dir.path);
        }
    }
}

TEST_F(NvgFaults, OnlyTheArchivesOwnMissionIsRewrittenAndPackedBack) {
    // The own mission has one padding line, the other one two; both are in day setup.
    std::string own = Mission(1), other = Mission(2);
    std::string rewritten = own;
    rewritten.replace(rewritten.find("false"), 5, "true");
    for (bool otherLast : {false, true}) {
        SCOPED_TRACE(otherLast ? "other mission last" : "other mission first");
        const std::string archive = dir / "raid.miz";
        if (otherLast)
            MakeZip(archive, {{"mission", own}, {"sub/mission", other}});
        else
            MakeZip(archive, {{"sub/mission", other}, {"mission", own}});
        WMDropFiles(w, {archive});
        EXPECT_TRUE(Logged({"Updated .miz file with modified 'mission' :)"}));
        TempDir out;
        SevenZipRun run = RunSevenZipIn(kSevenZip, {"x", "-y", "--", archive}, out.path);
        ASSERT_TRUE(run.started && run.exitKnown && run.exitCode == 0);
        EXPECT_EQ(ReadFileBytes(out / "mission"), rewritten);
        EXPECT_EQ(ReadFileBytes(out / "sub/mission"), other);
    }
}

TEST_F(NvgFaults, ArchiveSavedByAnotherProgramMeanwhileIsLeftAsItIs) {
    // The 7-Zip stand-in does its work, then another program saves the archive.
    const std::string byRename =
        "printf 'saved by another program' > ../raid.new && mv ../raid.new ../raid.miz";
    const std::string inPlace = "printf 'saved by another program' > ../raid.miz";
    // The same size, and the date put back as it was: only the change time tells.
    const std::string sameSizeSameDate =
        "cp -p ../raid.miz ../raid.ref && printf 'saved by another program' | "
        "dd of=../raid.miz conv=notrunc status=none && touch -r ../raid.ref ../raid.miz && "
        "rm ../raid.ref";
    const std::string work = dir / "tmp-nvg-7z/";  // where the run keeps its work
    struct Case {
        const char* what;
        std::string onExtract, onUpdate;
    };
    const Case cases[] = {
        {"replaced while extracting", "$real \"$@\" >/dev/null; " + byRename,
         "$real \"$@\" >/dev/null"},
        {"replaced while packing", "$real \"$@\" >/dev/null",
         "$real \"$@\" >/dev/null; " + byRename},
        {"rewritten in place while packing", "$real \"$@\" >/dev/null",
         "$real \"$@\" >/dev/null; " + inPlace},
        {"rewritten in place at the same size and date while packing", "$real \"$@\" >/dev/null",
         "$real \"$@\" >/dev/null; " + sameSizeSameDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.sevenZipExe = Fake(c.onExtract, c.onUpdate);
        const std::string archive = Archive();
        WMDropFiles(w, {archive});
        EXPECT_TRUE(Logged(
            {":( 'raid.miz' was changed by another program meanwhile; it is left "
             "as it is :(",
             " - the changed 'mission' stays in '" + work + "'", "Archive update failed :("}))
            << ::testing::PrintToString(Log());
        EXPECT_TRUE(ReadFileBytes(archive).starts_with("saved by another program"));
        EXPECT_FALSE(fs::exists(dir / "raid.20240203_090506"));  // no backup of either
        // The work stays: the rewritten mission and the archive copy it was packed into.
        EXPECT_NE(ReadFileBytes(work + "mission").find("[\"MountNVG\"] = true"), std::string::npos);
        EXPECT_TRUE(fs::exists(work + "raid.miz"));
        EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
        RemoveTempFolder(dir.path);
        fs::create_directory(dir.path);
    }
}

// Another program saves the archive while its backup or the updated archive is being written
// beside it: same size, its date put back. The backup is no copy of the archive as it now
// stands and goes; the updated archive does not take the saved one's place.
TEST_F(NvgFaults, ArchiveSavedWhileItsBackupOrReplacementIsWrittenIsLeftAsItIs) {
    const std::string changed = "changed meanwhile: ";
    const std::string saved =
        ":( 'raid.miz' was changed by another program meanwhile; it is left as it is :(";
    for (bool duringBackup : {true, false}) {
        SCOPED_TRACE(duringBackup ? "while the backup is written" : "while the update is written");
        const std::string archive = Archive();
        const std::string backup = dir / "raid.20240203_090506";
        // The run names the archive file by its resolved path.
        const std::string replaced = RealFolder(dir.path) + "raid.miz";
        const std::string before = ReadFileBytes(archive);
        std::string after;
        CopyCompleteHook() = [&](const std::string& to) {
            if (to != (duringBackup ? backup : replaced) || !after.empty()) return;
            struct stat st;
            ASSERT_EQ(stat(archive.c_str(), &st), 0);
            after = changed + before.substr(changed.size());
            std::FILE* f = std::fopen(archive.c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            std::fwrite(changed.data(), 1, changed.size(), f);
            std::fclose(f);
            const timespec times[2] = {st.st_atim, st.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, archive.c_str(), times, 0), 0);
        };
        WMDropFiles(w, {archive});
        CopyCompleteHook() = nullptr;
        EXPECT_TRUE(Logged({saved, " - the changed 'mission' stays in '" + dir / "tmp-nvg-7z/'",
                            "Archive update failed :("}))
            << ::testing::PrintToString(Log());
        EXPECT_EQ(ReadFileBytes(archive), after);
        if (duringBackup) {
            EXPECT_FALSE(Logged({"Saved original .miz archive as 'raid.20240203_090506'."}));
            EXPECT_EQ(Files(), (decltype(Files()){{"raid.miz", after}}));
        } else {
            EXPECT_TRUE(Logged({"Saved original .miz archive as 'raid.20240203_090506'.", saved}));
            EXPECT_EQ(Files(),
                      (decltype(Files()){{"raid.20240203_090506", before}, {"raid.miz", after}}));
        }
        RemoveTempFolder(dir.path);
        fs::create_directory(dir.path);
    }
}

// The updated archive and its backup keep the archive's own bits, owner and group, never
// 7-Zip's defaults or the running user, and its ACL and other attributes: a named user keeps
// access, and the owning group does not gain the mask's rights.
TEST_F(NvgFaults, UpdatedArchiveAndBackupKeepTheArchivesModeOwnerAndGroup) {
    const std::string acl = Acl({{1, 6, kAclNoId},
                                 {2, 6, 12345},
                                 {4, 4, kAclNoId},
                                 {0x10, 6, kAclNoId},
                                 {0x20, 0, kAclNoId}});
    struct Case {
        mode_t mode;
        bool otherOwner;
        bool withAcl = false;
    } cases[] = {{0600, false}, {0664, false}, {0640, true}, {0604, true}, {0640, false, true}};
    for (const Case& c : cases) {
        if (c.otherOwner && geteuid() != 0) continue;  // only root gives a file away
        SCOPED_TRACE(::testing::Message() << std::oct << c.mode << (c.otherOwner ? " nobody" : "")
                                          << (c.withAcl ? " acl" : ""));
        const std::string archive = Archive();
        ASSERT_EQ(chmod(archive.c_str(), c.mode), 0);
        if (c.otherOwner) {
            ASSERT_EQ(chown(archive.c_str(), 65534, 65534), 0);
        }
        if (c.withAcl && (!SetAttribute(archive, "system.posix_acl_access", acl) ||
                          !SetAttribute(archive, "user.origin", "desk")))
            continue;  // the file system holds no ACL or attributes here
        struct stat want;
        ASSERT_EQ(stat(archive.c_str(), &want), 0);
        WMDropFiles(w, {archive});
        ASSERT_TRUE(Logged({"Updated .miz file with modified 'mission' :)"}))
            << ::testing::PrintToString(Log());
        for (const std::string& file : {archive, dir / "raid.20240203_090506"}) {
            SCOPED_TRACE(file);
            struct stat st;
            ASSERT_EQ(stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, want.st_mode & 07777);
            EXPECT_EQ(st.st_uid, want.st_uid);
            EXPECT_EQ(st.st_gid, want.st_gid);
            EXPECT_EQ(Attribute(file, "system.posix_acl_access"), c.withAcl ? acl : "-");
            EXPECT_EQ(Attribute(file, "user.origin"), c.withAcl ? "desk" : "-");
        }
        RemoveTempFolder(dir.path);
        fs::create_directory(dir.path);
    }
}

// Another user may make the work folder's name first in a folder many may write; the user may
// have a file of that name. The run stops before it takes, reads or packs anything there.
TEST_F(NvgFaults, AWorkFolderNameThatIsNotTheUsersOwnIsLeftAlone) {
    const std::string work = dir / "tmp-nvg-7z";
    for (const ForeignWorkFolder& c : WorkFoldersNotToTake()) {
        SCOPED_TRACE(c.what);
        w.lstChanges.Items().Clear();
        if (!c.make(work)) continue;  // another user needs root
        const std::string archive = Archive();
        const std::string before = ReadFileBytes(archive), name = Fingerprint(work);
        WMDropFiles(w, {archive});
        EXPECT_EQ(Log(), Then({"Ooops :( Not a work folder of yours alone: '" + work + "' :(",
                               " - it is left as it is; move it away and try again"},
                              kCancelled));
        EXPECT_EQ(Fingerprint(work), name);
        EXPECT_EQ(ReadFileBytes(archive), before);
        EXPECT_FALSE(fs::exists(dir / "raid.20240203_090506"));
        EXPECT_TRUE(w.grpApply.Enabled());
        RemoveTempFolder(dir.path);
        fs::create_directory(dir.path);
    }
}

// In a team folder (anyone may add and rename, no sticky bit) another user exchanges the work
// folder's name for a folder of their own, holding their archive and mission: while the mission
// is rewritten, and once it is packed, while the backup is written. The run packs and places
// its own work all the same and leaves theirs alone.
TEST_F(NvgFaults, AWorkFolderSwappedByAnotherUserChangesNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root only";
    const std::string options = "options = {}\n";
    const std::string theirMission = "mission = \n{\n\t[\"theirs\"] = 1,\n}\n";
    for (bool afterPacking : {false, true}) {
        SCOPED_TRACE(afterPacking ? "once packed" : "while the mission is rewritten");
        ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
        const std::string work = dir / "tmp-nvg-7z";
        MakeArchive(dir / "theirs.miz", {{"mission", theirMission}});
        const std::string theirArchive = ReadFileBytes(dir / "theirs.miz");
        fs::remove(dir / "theirs.miz");
        bool swapped = false;
        auto swap = [&] {
            if (swapped) return;
            // They reach it through the team folder held open, whatever folder above it they
            // may not search.
            const std::string name = fs::path(work).filename();
            swapped = InHeldFolder(dir.path, true, [&](int at) {
                return renameat(at, name.c_str(), at, (name + ".old").c_str()) == 0 &&
                       mkdirat(at, name.c_str(), 0777) == 0 &&
                       fchmodat(at, name.c_str(), 0777, 0) == 0 &&
                       WriteNewFile(name + "/raid.miz", theirArchive, at) &&
                       WriteNewFile(name + "/mission", theirMission, at);
            });
        };
        const std::string archive = dir / "raid.miz";
        MakeArchive(archive, {{"mission", Mission(2500)}, {"options", options}});
        SetFileTime(archive, LocalTime(2024, 2, 3, 9, 5, 6));
        if (afterPacking)
            CopyCompleteHook() = [&](const std::string& to) {
                if (to == dir / "raid.20240203_090506") swap();
            };
        else
            Application->Backend.processMessages = swap;
        WMDropFiles(w, {archive});
        CopyCompleteHook() = nullptr;
        Application->Backend.processMessages = nullptr;
        ASSERT_TRUE(swapped);

        EXPECT_TRUE(Logged({"Updated .miz file with modified 'mission' :)"}))
            << ::testing::PrintToString(Log());
        TempDir out;
        SevenZipRun run = RunSevenZipIn(kSevenZip, {"x", "-y", "--", archive}, out.path);
        ASSERT_TRUE(run.started && run.exitKnown && run.exitCode == 0);
        const std::string packed = ReadFile(out / "mission");
        EXPECT_NE(packed.find("[\"MountNVG\"] = true"), std::string::npos);
        EXPECT_NE(packed.find("[\"pad\"] = 2499,"), std::string::npos);
        EXPECT_EQ(ReadFile(out / "options"), options);
        // Theirs stays as they left it; the run emptied only the folder it made.
        EXPECT_EQ(ReadFileBytes(work + "/raid.miz"), theirArchive);
        EXPECT_EQ(ReadFileBytes(work + "/mission"), theirMission);
        EXPECT_TRUE(fs::is_empty(work + ".old"));
        RemoveTempFolder(dir.path);
        fs::create_directory(dir.path);
    }
}

TEST_F(NvgFaults, ArchiveThatIsAPipeIsRefusedWithoutWaiting) {
    // Opening a named pipe for reading waits for a writer that never comes.
    const std::string pipe = dir / "raid.miz";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    WMDropFiles(w, {pipe});
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Uhm... No, a DCS World .miz file please!\nCannot open '" +
                                       pipe + "': Is a named pipe"});
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(w.grpApply.Enabled());
    // Nor is it taken as the source of a backup or a replacement.
    EXPECT_THROW(ReplaceFileAtomically(pipe, dir / "raid.20240203_090506", pipe), EInOutError);
    EXPECT_FALSE(fs::exists(dir / "raid.20240203_090506"));
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
}

TEST_F(NvgFaults, SettingsThatCannotBeWrittenDoNotKeepTheWindowsOpen) {
    // The settings file's folder is a file: no write can succeed, for root neither.
    dir.Write("blocked", "a file");
    const std::string ini = dir / "blocked/quenwick.ini";
    TfrmInstructions instructions;
    instructions.iniFile = ini;
    w.iniFile = ini;
    for (TForm* form : std::initializer_list<TForm*>{&instructions, &w}) {
        form->Show();
        form->UserClose();
        EXPECT_FALSE(form->Visible()) << form->Name;
    }
    EXPECT_EQ(dialogs.errors.size(), 2u);
    for (const std::string& e : dialogs.errors)
        EXPECT_NE(e.find(ini), std::string::npos) << e;
}

TEST_F(NvgFaults, TwoWindowsInOneFolderNeverShareTheWorkFolder) {
    const std::string options = "options = {}\n";
    struct Case {
        const char* what;
        const char* second;  // the archive the second window takes while the first runs
        bool withMission;
    };
    const Case cases[] = {
        {"another archive without a mission", "other.miz", false},
        {"another archive with a mission", "other.miz", true},
        {"the same archive", "raid.miz", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmMainNVG second;
        second.sevenZipExe = kSevenZip;
        second.iniFile = w.iniFile;
        second.chkEnableNVG.SetChecked(true);
        second.modules[nvgHarriers]->SetChecked(true);
        const std::string archive = dir / "raid.miz";
        MakeArchive(archive, {{"mission", Mission(2500)}, {"options", options}});
        const std::string other = dir / c.second;
        if (other != archive)
            MakeArchive(
                other,
                c.withMission
                    ? std::vector<std::pair<std::string, std::string>>{{"mission", Mission(0)}}
                    : std::vector<std::pair<std::string, std::string>>{{"options", options}});
        const std::string otherBefore = ReadFileBytes(other);
        // The second window's drop comes while the first window's pass pauses for messages.
        bool dropped = false;
        Application->Backend.processMessages = [&] {
            if (dropped) return;
            dropped = true;
            WMDropFiles(second, {other});
        };
        w.chkBackupMiz.SetChecked(false);
        WMDropFiles(w, {archive});
        Application->Backend.processMessages = nullptr;
        ASSERT_TRUE(dropped);

        std::vector<std::string> secondLog;
        for (int i = 0; i < second.lstChanges.Items().Count(); ++i)
            secondLog.emplace_back(second.lstChanges.Items()[i]);
        EXPECT_EQ(secondLog, Then({"Ooops :( Another run is using '" + dir / "tmp-nvg-7z" +
                                   "'; try again when it has ended :("},
                                  kCancelled));
        EXPECT_TRUE(Logged({"Updated .miz file with modified 'mission' :)"}))
            << ::testing::PrintToString(Log());
        TempDir out;
        SevenZipRun run = RunSevenZipIn(kSevenZip, {"x", "-y", "--", archive}, out.path);
        ASSERT_TRUE(run.started && run.exitKnown && run.exitCode == 0);
        EXPECT_EQ(ReadFile(out / "options"), options);
        // Its own mission, rewritten: the last padding line and the harrier in night setup.
        const std::string mission = ReadFile(out / "mission");
        EXPECT_NE(mission.find("[\"pad\"] = 2499,"), std::string::npos);
        EXPECT_NE(mission.find("[\"MountNVG\"] = true"), std::string::npos);
        if (other != archive) {
            EXPECT_EQ(ReadFileBytes(other), otherBefore);
        }
        EXPECT_FALSE(fs::exists(dir / "tmp-nvg-7z"));

        // Once the first run is over the folder is free again.
        WMDropFiles(second, {other});
        EXPECT_FALSE(fs::exists(dir / "tmp-nvg-7z"));
        RemoveTempFolder(dir.path);
        fs::create_directory(dir.path);
    }
}

// In a team folder another member moves the archive's folder aside and puts a link to a folder
// of theirs, holding an archive of the same name, in its place: while the mission is rewritten,
// while 7-Zip packs, while the backup is written and once the update is whole beside the
// archive. The run reads, updates and backs up the archive in the folder it was given alone,
// with the archive's own bits, and saves its change log there; theirs stays as it was.
TEST_F(NvgFaults, TheArchivesFolderSwappedForALinkMeanwhileSendsNothingElsewhere) {
    enum Moment { Rewriting, Packing, BackingUp, Replacing };
    const std::pair<Moment, const char*> moments[] = {{Rewriting, "while the mission is rewritten"},
                                                      {Packing, "while 7-Zip packs"},
                                                      {BackingUp, "while the backup is written"},
                                                      {Replacing, "once the update is whole"}};
    for (const auto& [moment, what] : moments) {
        SCOPED_TRACE(what);
        ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
        const std::string mine = dir / "mine", theirs = dir / "theirs", moved = mine + ".moved";
        ASSERT_EQ(mkdir(mine.c_str(), 0755), 0);
        const std::string archive = mine + "/raid.miz";
        MakeArchive(archive, {{"mission", Mission(2500)}});
        ASSERT_EQ(chmod(archive.c_str(), 0600), 0);
        ASSERT_TRUE(SetFileTime(archive, LocalTime(2024, 2, 3, 9, 5, 6)));
        const std::string original = ReadFileBytes(archive);
        ASSERT_TRUE(MakeTheirFolder(theirs, {{"raid.miz", "their archive"}}));
        const std::vector<std::string> theirsBefore = FolderListing(theirs);

        bool swapped = false;
        auto swap = [&] {
            if (!swapped) swapped = SwapFolderForLink(mine, theirs);
        };
        if (moment == Rewriting) Application->Backend.processMessages = swap;
        if (moment == Packing) {
            // 7-Zip's own process can only act as the user; another user acts through setpriv,
            // from within the team folder, whatever folder above it they may not search.
            const std::string as =
                geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
            w.sevenZipExe =
                Fake("$real \"$@\" >/dev/null",
                     "$real \"$@\" >/dev/null && cd " + ShellQuoted(dir.path) + " && " + as +
                         "sh -c 'mv mine mine.moved && ln -s \"$0\" mine' " + ShellQuoted(theirs));
        }
        // The run names the archive file by its resolved path, taken before the swap.
        const std::string replaced = RealFolder(mine) + "raid.miz";
        if (moment == BackingUp || moment == Replacing)
            CopyCompleteHook() = [&](const std::string& to) {
                if (to == (moment == BackingUp ? mine + "/raid.20240203_090506" : replaced)) swap();
            };
        WMDropFiles(w, {archive});
        CopyCompleteHook() = nullptr;
        Application->Backend.processMessages = nullptr;
        w.sevenZipExe = kSevenZip;
        if (moment == Packing) swapped = fs::is_symlink(mine);
        ASSERT_TRUE(swapped);
        btnSaveClick(w);

        EXPECT_TRUE(Logged({"Updated .miz file with modified 'mission' :)"}))
            << ::testing::PrintToString(Log());
        TempDir out;
        SevenZipRun run =
            RunSevenZipIn(kSevenZip, {"x", "-y", "--", moved + "/raid.miz"}, out.path);
        ASSERT_TRUE(run.started && run.exitKnown && run.exitCode == 0);
        EXPECT_NE(ReadFile(out / "mission").find("[\"MountNVG\"] = true"), std::string::npos);
        struct stat st;
        ASSERT_EQ(stat((moved + "/raid.miz").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(ReadFileBytes(moved + "/raid.20240203_090506"), original);
        EXPECT_TRUE(fs::exists(moved + "/raid - quenwick.log"));
        EXPECT_EQ(FolderListing(theirs), theirsBefore);
        RemoveTempFolder(dir.path);
        fs::create_directory(dir.path);
    }
}

// A changed mission an earlier run kept (7-Zip could not pack it) goes when the next run takes
// the work folder, and the log says so, and names what else went with it.
TEST_F(NvgFaults, AKeptMissionRemovedByTheNextRunIsLogged) {
    w.sevenZipExe = Fake("$real \"$@\" >/dev/null", "exit 2");
    const std::string archive = Archive();
    WMDropFiles(w, {archive});
    ASSERT_TRUE(Logged(kMissionKept)) << ::testing::PrintToString(Log());
    const std::vector<std::string> removed = {
        " - the changed 'mission' an earlier run kept in '" + dir / "tmp-nvg-7z/' is removed",
        " - what an earlier run left in '" + dir / "tmp-nvg-7z/' is removed: 'raid.miz'"};
    EXPECT_FALSE(Logged({removed[0]}));
    w.sevenZipExe = kSevenZip;
    WMDropFiles(w, {archive});
    EXPECT_TRUE(Logged(removed)) << ::testing::PrintToString(Log());
    EXPECT_TRUE(Logged({"Updated .miz file with modified 'mission' :)"}));
}
