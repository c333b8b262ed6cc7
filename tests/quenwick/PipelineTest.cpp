// The archive pipeline end to end with the real 7z and with fake ones that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CapturedDialogs.h"
#include "FileUtils.h"
#include "MainNVG.h"
#include "RefusedDrops.h"
#include "ReqMods.h"
#include "SevenZip.h"
#include "SyncCount.h"
#include "SysUtils.h"
#include "TestSupport.h"

using namespace std::string_literals;

namespace {

const std::string kSevenZip = "/usr/bin/7z";

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A mission with a hornet and a viper in day setup, and a harrier in night setup.
std::string SampleMission(int padding = 0) {
    std::string m = "mission = \n{\n";
    for (int i = 0; i < padding; ++i)
        m += "\t[\"pad\"] = " + std::to_string(i) + ",\n";
    m += "\t\t\t\t[\"AddPropAircraft\"] = \n\t\t\t\t{\n";
    m += "\t\t\t\t\t[\"HelmetMountedDevice\"] = 1,\n";
    m += "\t\t\t\t}, -- end of [\"AddPropAircraft\"]\n";
    m += "\t\t\t\t[\"type\"] = \"FA-18C_hornet\",\n";
    m += "\t\t\t\t[\"name\"] = \"Hornet \xC3\xA9\xE5\x90\x8D\",\r\n";
    m += "\t\t\t\t\t[\"HelmetMountedDevice\"] = 0,\n";
    m += "\t\t\t\t[\"type\"] = \"F-16C_50\",\n";
    m += "\t\t\t\t\t[\"MountNVG\"] = false,\n";
    m += "\t\t\t\t[\"type\"] = \"AV8BNA\",\n";
    m += "} -- end of mission\n";
    return m;
}

class Pipeline : public testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempFolder(testing::TempDir() + "nvg_pipeline_");
        cwd = GetCurrentDir();
        w.sevenZipExe = kSevenZip;
        frmReqMods = &reqMods;
        savedBackend = Application->Backend;
        w.iniFile = dir + "quenwick.ini";
        w.chkEnableNVG.SetChecked(true);
        w.modules[nvgHornets]->SetChecked(true);
        w.modules[nvgVipers]->SetChecked(true);
        w.modules[nvgHarriers]->SetChecked(true);
    }
    void TearDown() override {
        Application->Backend = savedBackend;
        frmReqMods = nullptr;
        EXPECT_EQ(GetCurrentDir(), cwd);  // the run never moves the process's folder
        DeleteDirectoryTree(dir);
    }

    // Packs the files (name, contents) into dir + name as a zip archive.
    std::string MakeArchive(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& files,
                            const std::vector<std::string>& extra = {}) {
        ::MakeArchive(dir + name, files, extra);
        return dir + name;
    }

    // Unpacks the archive with folder names into a new folder and returns it.
    std::string Unpack(const std::string& archive) {
        std::string out = dir + "out-" + std::to_string(++unpacks) + "/";
        ForceDirectories(out);
        SevenZipRun run = RunSevenZipIn(kSevenZip, {"x", "-y", "--", archive}, out);
        EXPECT_TRUE(run.started && run.exitKnown && run.exitCode == 0);
        return out;
    }

    // A fake 7z: a shell script that runs the real one for extraction and does body for
    // the update (or the other way round); name keeps two of them apart.
    std::string FakeSevenZip(const std::string& onExtract, const std::string& onUpdate,
                             const std::string& name = "fake7z") {
        std::string path = dir + name;
        WriteAll(path, "#!/bin/sh\ncase \"$1\" in\n e) " + onExtract + " ;;\n a) " + onUpdate +
                           " ;;\nesac\n");
        chmod(path.c_str(), 0755);
        return path;
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (int i = 0; i < w.lstChanges.Items().Count(); ++i)
            out.emplace_back(w.lstChanges.Items()[i]);
        return out;
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : Log())
            if (l == line) return true;
        return false;
    }

    std::string dir, cwd;
    TBackend savedBackend;
    CapturedDialogs dialogs;
    int unpacks = 0;
    TfrmReqMods reqMods;
    TfrmMainNVG w;
};

}  // namespace

TEST_F(Pipeline, UpdatesTheArchiveKeepsOtherEntriesAndMakesADatedBackup) {
    const std::string mission = SampleMission();
    const std::string dictionary = "dictionary = \n{\n\t[\"DictKey_1\"] = \"x\",\n}\n";
    const std::string other = "binary\0\x01\x02 stays"s;
    std::string archive = MakeArchive(
        "raid.v2.miz",
        {{"mission", mission}, {"l10n/DEFAULT/dictionary", dictionary}, {"options", other}});
    ASSERT_TRUE(SetFileTime(archive, LocalTime(2024, 2, 3, 9, 5, 7)));
    const std::string before = ReadFile(archive);
    w.chkBackupMiz.SetChecked(true);
    reqMods.chkReqMods.Items().Add("stale");

    WMDropFiles(w, {archive});

    const std::string backup = dir + "raid.v2.20240203_090506";
    EXPECT_TRUE(Logged("Saved original .miz archive as 'raid.v2.20240203_090506'."));
    EXPECT_TRUE(Logged("Updated .miz file with modified 'mission' :)"));
    EXPECT_TRUE(Logged("Totally 3 changes made."));
    EXPECT_TRUE(Logged("Updated 'mission' file"));
    EXPECT_EQ(ReadFile(backup), before);
    EXPECT_NE(ReadFile(archive), before);
    EXPECT_FALSE(Exists(dir + "tmp-nvg-7z"));
    EXPECT_EQ(reqMods.chkReqMods.Items().Count(), 0);
    EXPECT_TRUE(w.grpApply.Enabled() && w.btnOpen.Enabled() && w.mnuFile.Enabled);
    EXPECT_EQ(w.barStatus.SimpleText, "Processing 'raid.v2.miz' ... done");
    EXPECT_EQ(w.lstChanges.ItemIndex(), w.lstChanges.Items().Count() - 1);
    EXPECT_EQ(w.lblLineCount.Caption,
              "Line count = " + std::to_string(MissionTextFromBytes(mission).Count()));
    EXPECT_EQ(w.lblReplacements.Caption, "Replacements = 3");
    EXPECT_EQ(dialogs.beeps, 0);
    EXPECT_TRUE(dialogs.messages.empty());
    // The header and the selection.
    std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 17u);
    const std::string separator = "//" + std::string(65, '-');
    EXPECT_EQ(log[0], separator);
    EXPECT_EQ(log[1], "Program: QUENWICK_TESTS - DCS: Duzazu Zidar Azodararoduz");
    EXPECT_EQ(log[3].rfind("User:    ", 0), 0u);
    EXPECT_EQ(
        std::vector<std::string>(log.begin() + 4, log.begin() + 17),
        (std::vector<std::string>{
            separator, "", "Mission file : 'raid.v2.miz'",
            "Lines read   : " + std::to_string(MissionTextFromBytes(mission).Count()),
            "Mission path : '" + dir + "'", "Working dir  : '" + dir + "tmp-nvg-7z'", separator,
            "Apply Night Operation", "to", " - Hornets", " - Vipers", " - Harriers", ""}));
    // No temporary file is left beside the archive.
    int files = 0;
    for (const char* name : {"raid.v2.miz", "raid.v2.20240203_090506"})
        files += Exists(dir + name) ? 1 : 0;
    EXPECT_EQ(files, 2);

    // The archive alone: the mission changed in exactly the three lines, every byte of
    // the rest (line ends and UTF-8 names included) and the other entries as they were.
    std::string out = Unpack(archive);
    std::string expected = mission;
    auto swap = [&](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    swap("[\"HelmetMountedDevice\"] = 1,", "[\"HelmetMountedDevice\"] = 2,");
    swap("[\"HelmetMountedDevice\"] = 0,", "[\"HelmetMountedDevice\"] = 2,");
    swap("[\"MountNVG\"] = false,", "[\"MountNVG\"] = true,");
    EXPECT_EQ(ReadFile(out + "mission"), expected);
    EXPECT_EQ(ReadFile(out + "l10n/DEFAULT/dictionary"), dictionary);
    EXPECT_EQ(ReadFile(out + "options"), other);

    // The change log is saved beside the archive under its own name.
    btnSaveClick(w);
    std::string logFile = dir + "raid.v2 - quenwick.log";
    ASSERT_TRUE(Exists(logFile));
    std::string saved = ReadFile(logFile);
    EXPECT_NE(saved.find("\r\nLog saved to '" + logFile + "'.\r\n\r\n"), std::string::npos);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Log saved to '" + logFile + "'."});
}

// The archive's copy in the work folder goes with the folder: not worth a flush to disk.
TEST_F(Pipeline, ExtractionFlushesNothingToDisk) {
    std::string archive = MakeArchive("raid.miz", {{"mission", SampleMission()}});
    const int before = fsyncCalls;
    ArchivePlace place;
    TakePlace(place, archive);
    EXPECT_EQ(ExtractArchive(w, place), "mission");
    EXPECT_EQ(fsyncCalls - before, 0);
    RemoveWorkFolder(w.workHold);
}

TEST_F(Pipeline, FailedExtractionLeavesTheArchiveAsItWas) {
    std::string archive = MakeArchive("raid.miz", {{"mission", SampleMission()}});
    const std::string before = ReadFile(archive);
    w.chkBackupMiz.SetChecked(true);
    w.sevenZipExe = FakeSevenZip("exit 2", "exit 0");

    WMDropFiles(w, {archive});

    EXPECT_TRUE(Logged("Ooops :( 7-Zip exit code = 2 :("));
    EXPECT_TRUE(Logged("Outch: Something went wrong :("));
    EXPECT_TRUE(Logged("       misFile = 'failure'"));
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(w.grpApply.Enabled());
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_FALSE(Exists(dir + "raid.20240203_090506"));

    // A program that cannot be started cancels the run.
    w.sevenZipExe = dir + "no-such-7z";
    btnRepeatClick(w);
    EXPECT_TRUE(Logged("*** Error CreateProcess : could not start 7_zip archiving :("));
    EXPECT_TRUE(Logged(":( Processing cancelled :("));
    EXPECT_EQ(ReadFile(archive), before);
}

TEST_F(Pipeline, FailedUpdateLeavesTheArchiveAsItWas) {
    struct Case {
        const char* what;
        std::string onUpdate;
        std::vector<std::string> lines;
    } cases[] = {
        // The fake spoils the archive copy before it fails, as a full disk would.
        {"exit code",
         "echo spoilt > \"$3\"; exit 2",
         {std::string(60, 'v'), "Ooops :( 7-Zip exit code = 2 :(",
          " - ? .miz archive open in 7-Zip", " - ? readonly .miz archive", " - ? locked files",
          std::string(60, '^'), " - the changed 'mission' stays in '" + dir + "tmp-nvg-7z/'",
          "Archive update failed :("}},
        {"killed",
         "kill -9 $$",
         {":( GetExitCodeProcess failure :(",
          " - the changed 'mission' stays in '" + dir + "tmp-nvg-7z/'",
          "Archive update failed :("}},
    };
    for (const Case& c : cases) {
        std::string archive = MakeArchive("raid.miz", {{"mission", SampleMission()}});
        const std::string before = ReadFile(archive);
        w.chkBackupMiz.SetChecked(true);
        w.sevenZipExe = FakeSevenZip(ShellQuoted(kSevenZip) + " \"$@\"", c.onUpdate);

        WMDropFiles(w, {archive});

        std::vector<std::string> log = Log();
        auto at = std::search(log.begin(), log.end(), c.lines.begin(), c.lines.end());
        EXPECT_NE(at, log.end()) << c.what;
        EXPECT_EQ(ReadFile(archive), before) << c.what;
        EXPECT_FALSE(Logged("Saved original .miz archive as 'raid.20240203_090506'.")) << c.what;
        // The changed mission is kept for the user, as the log says.
        EXPECT_NE(ReadFile(dir + "tmp-nvg-7z/mission").find("[\"MountNVG\"] = true"),
                  std::string::npos)
            << c.what;
        std::filesystem::remove_all(dir + "tmp-nvg-7z");
        std::remove(archive.c_str());
    }
}

TEST_F(Pipeline, BackupAndReplacementRefusals) {
    const time_t when = LocalTime(2024, 2, 3, 9, 5, 6);
    const std::string backup = dir + "raid.20240203_090506";

    // A read-only backup of the same name is kept and the archive stays as it was.
    std::string archive = MakeArchive("raid.miz", {{"mission", SampleMission()}});
    ASSERT_TRUE(SetFileTime(archive, when));
    std::string before = ReadFile(archive);
    WriteAll(backup, "old backup");
    chmod(backup.c_str(), 0444);
    w.chkBackupMiz.SetChecked(true);
    WMDropFiles(w, {archive});
    EXPECT_TRUE(Logged("Error deleting existing backup file :("));
    EXPECT_TRUE(Logged(" - ReadOnly file ? "));
    EXPECT_TRUE(Logged("Archive update failed :("));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(
        dialogs.messages[0].rfind("Error deleting existing backup file :(\n'raid.20240203_090506'\n"
                                  " - ? ReadOnly attribute\n",
                                  0),
        0u);
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_EQ(ReadFile(backup), "old backup");

    // A writable one is replaced by the new backup.
    chmod(backup.c_str(), 0644);
    btnRepeatClick(w);
    EXPECT_TRUE(Logged("Updated .miz file with modified 'mission' :)"));
    EXPECT_EQ(ReadFile(backup), before);
    EXPECT_NE(ReadFile(archive), before);

    // A read-only archive gets its backup, but is not replaced.
    std::remove(backup.c_str());
    archive = MakeArchive("ro.miz", {{"mission", SampleMission()}});
    ASSERT_TRUE(SetFileTime(archive, when));
    before = ReadFile(archive);
    chmod(archive.c_str(), 0444);
    WMDropFiles(w, {archive});
    EXPECT_TRUE(Logged("Saved original .miz archive as 'ro.20240203_090506'."));
    EXPECT_TRUE(Logged("Error during archive update :("));
    EXPECT_TRUE(Logged("Ooops :( 7-Zip exit code = 0 :("));
    EXPECT_TRUE(Logged("Archive update failed :("));
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_EQ(ReadFile(dir + "ro.20240203_090506"), before);

    // An archive dated before 1980 gets no stamp, so with a backup asked for it stays.
    archive = MakeArchive("old.miz", {{"mission", SampleMission()}});
    ASSERT_TRUE(SetFileTime(archive, LocalTime(1979, 6, 1, 12, 0, 0)));
    before = ReadFile(archive);
    WMDropFiles(w, {archive});
    EXPECT_TRUE(Logged("Error during archive update :("));
    EXPECT_EQ(ReadFile(archive), before);

    // Without a backup its date does not matter.
    w.chkBackupMiz.SetChecked(false);
    btnRepeatClick(w);
    EXPECT_TRUE(Logged("Updated .miz file with modified 'mission' :)"));
    EXPECT_NE(ReadFile(archive), before);
}

TEST_F(Pipeline, BackupNames) {
    TDateTime t = EncodeDateTime(2024, 2, 3, 9, 5, 6);
    EXPECT_EQ(BackupFileName("/m/raid.miz", t), "/m/raid.20240203_090506");
    EXPECT_EQ(BackupFileName("/m/raid.v2.final.miz", t), "/m/raid.v2.final.20240203_090506");
    EXPECT_EQ(BackupFileName("/m.d/raid", t), "/m.d/raid.20240203_090506");
}

TEST_F(Pipeline, ADropOrRepeatDuringARunIsRefused) {
    std::string archive = MakeArchive("long.miz", {{"mission", SampleMission(4500)}});
    std::string other = MakeArchive("other.miz", {{"mission", SampleMission()}});
    int pauses = 0;
    Application->Backend.processMessages = [&] {
        ++pauses;
        int logged = w.lstChanges.Items().Count();
        WMDropFiles(w, {other});
        btnRepeatClick(w);
        EXPECT_FALSE(FormCloseQuery(w));  // the close waits for the run
        EXPECT_EQ(w.lstChanges.Items().Count(), logged);
        EXPECT_EQ(w.archivePath, archive);
        EXPECT_TRUE(Exists(dir + "tmp-nvg-7z/mission"));
        EXPECT_FALSE(w.grpApply.Enabled() || w.btnOpen.Enabled() || w.mnuFile.Enabled);
        EXPECT_EQ(Screen->Cursor(), TCursor::crHourGlass);
    };
    int closes = 0;
    auto close = w.OnClose;
    w.OnClose = [&](TObject* sender, TCloseAction& action) {
        ++closes;
        close(sender, action);
    };
    WMDropFiles(w, {archive});
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(dialogs.beeps, 4);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(w.running);
    EXPECT_TRUE(Logged("Updated .miz file with modified 'mission' :)"));
    EXPECT_TRUE(FormCloseQuery(w));
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_TRUE(Exists(dir + "quenwick.ini"));  // the close that waited wrote the settings
}

TEST_F(Pipeline, RunsThatStopEarly) {
    // No module: the header and the selection, then nothing; the work folder still goes.
    std::string archive = MakeArchive("-dash.miz", {{"mission", SampleMission()}});
    const std::string before = ReadFile(archive);
    for (TCheckBox* box : w.modules)
        box->SetChecked(false);
    WMDropFiles(w, {archive});
    std::vector<std::string> log = Log();
    std::vector<std::string> tail = {"Apply Night Operation",      "to", " - None", "",
                                     "Ooops, nothing to toggle?!", "",   ""};
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<long>(tail.size()), log.end()),
              tail);
    EXPECT_TRUE(Logged("Mission file : '-dash.miz'"));
    EXPECT_TRUE(Logged("Working dir  : '" + dir + "tmp-nvg-7z'"));
    EXPECT_FALSE(Exists(dir + "tmp-nvg-7z"));
    EXPECT_EQ(w.barStatus.SimpleText, "Processing '-dash.miz' ... done");
    EXPECT_EQ(ReadFile(archive), before);

    // All modules: one selection line; a first line that is not "mission = " stops the
    // run with a message box and no beep.
    for (TCheckBox* box : w.modules)
        box->SetChecked(true);
    archive = MakeArchive("bad.MIZ", {{"mission", "mission= \n{\n[\"MountNVG\"] = false,\n"}});
    WMDropFiles(w, {archive});
    EXPECT_TRUE(Logged(" - All modules"));
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{
                  "Ooops, not a proper mission file??\nPlease verify and try again!"});
    EXPECT_EQ(dialogs.beeps, 0);
    EXPECT_FALSE(Logged("Totally 0 changes made."));

    // No mission entry; a mission that changes nothing is not packed.
    archive = MakeArchive("empty.miz", {{"dictionary", "x"}});
    WMDropFiles(w, {archive});
    EXPECT_TRUE(Logged("Ooops :( No 'mission' file in zip archive ?? :("));
    EXPECT_TRUE(Logged("       misFile = 'failure'"));
    archive = MakeArchive("same.miz", {{"mission", "mission = \n{\n}\n"}});
    const std::string same = ReadFile(archive);
    WMDropFiles(w, {archive});
    EXPECT_TRUE(Logged("Totally 0 changes made."));
    EXPECT_FALSE(Logged("Updated 'mission' file"));
    EXPECT_EQ(ReadFile(archive), same);
    EXPECT_FALSE(Exists(dir + "tmp-nvg-7z"));
}

TEST_F(Pipeline, IntakeRefusals) {
    btnRepeatClick(w);
    EXPECT_EQ(Log(), std::vector<std::string>{"Sorry, no .miz file to repeat :("});

    std::string archive = MakeArchive("raid.miz", {{"mission", SampleMission()}});
    WMDropFiles(w, {archive});
    WMDropFiles(w, {archive, archive});
    EXPECT_EQ(w.barStatus.SimpleText, "Drop failure! Select one 'mission' file!");
    WMDropFiles(w, {});
    EXPECT_EQ(w.archivePath, archive);
    EXPECT_EQ(dialogs.beeps, 0);

    // A refused drop is taken nowhere: Repeat runs the last archive that started a run.
    WMDropFiles(w, {dir + "notes.txt"});
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Uhm... No, a DCS World .miz file please!"});
    EXPECT_EQ(w.archivePath, archive);
    EXPECT_EQ(w.missionPath, dir);
    btnRepeatClick(w);
    EXPECT_TRUE(Logged("Mission file : 'raid.miz'"));

    // So is a name no file can have (the desktop hands it on as "").
    dialogs.messages.clear();
    WMDropFiles(w, {""});
    EXPECT_EQ(dialogs.beeps, 2);
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Uhm... No, a DCS World .miz file please!"});
    EXPECT_EQ(w.archivePath, archive);
    EXPECT_EQ(w.missionPath, dir);
}

// A drop that starts no run says so and changes nothing: Save and Repeat still act on the
// archive of the last run, and no file beside the names dropped is written or replaced. The
// desktop is told beforehand which drops start a run.
TEST_F(Pipeline, ARefusedDropChangesNothing) {
    ForceDirectories(dir + "last");
    const std::string last = MakeArchive("last/last.miz", {{"mission", SampleMission()}});
    const std::string users = dir + "users/";
    ForceDirectories(users);
    PutUsersFiles(users, [](const std::string& path) {
        ::MakeArchive(path, {{"mission", SampleMission()}});
    });
    for (const RefusedDrop& c : kRefusedDrops) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(DropStartsRun(w, {last}));
        WMDropFiles(w, {last});
        ASSERT_EQ(w.place.path, last);
        const int heldFolder = w.place.folder.Fd();
        const std::map<std::string, std::string> before = FilesIn(users);
        dialogs.messages.clear();
        dialogs.beeps = 0;
        w.barStatus.SimpleText = "";
        const std::vector<std::string> files = c.files(users);
        EXPECT_FALSE(DropStartsRun(w, files));
        WMDropFiles(w, files);
        if (c.several) {
            EXPECT_EQ(w.barStatus.SimpleText, "Drop failure! Select one 'mission' file!");
            EXPECT_EQ(dialogs.beeps, 0);
            EXPECT_TRUE(dialogs.messages.empty());
        } else {
            EXPECT_EQ(dialogs.beeps, 1);
            EXPECT_EQ(dialogs.messages,
                      std::vector<std::string>{"Uhm... No, a DCS World .miz file please!" +
                                               BoxAdds(c, files[0])});
        }
        EXPECT_EQ(w.archivePath, last);
        EXPECT_EQ(w.missionPath, dir + "last/");
        EXPECT_EQ(w.dlgOpenMission.InitialDir, dir + "last/");
        EXPECT_EQ(w.place.path, last);
        EXPECT_EQ(w.place.folder.Fd(), heldFolder);

        btnSaveClick(w);
        EXPECT_TRUE(Exists(dir + "last/last - quenwick.log"));
        btnClearClick(w);
        btnRepeatClick(w);
        EXPECT_TRUE(Logged("Mission file : 'last.miz'"));
        EXPECT_EQ(FilesIn(users), before);
    }
}

// Repeat acts on the archive in the folder held since the drop, even when that folder has been
// renamed meanwhile, or renamed and a link to another folder with an a.miz of its own put in
// its place: the update, its backup and the saved change log go there, and the other folder
// stays as it was. Every line and box that names a file the run read, wrote or kept, and the
// saved change log, name it there, as that folder is named now: never by the old path, which
// leads the user to the other folder's files.
TEST_F(Pipeline, RepeatActsInTheHeldFolder) {
    const struct {
        const char* what;
        bool linkInItsPlace;
    } cases[] = {{"the folder renamed", false}, {"a link in the renamed folder's place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderMovedAway folders(dir + c.what + "/");
        const auto& [root, team, moved, decoy] = folders;
        ::MakeArchive(team + "a.miz", {{"mission", SampleMission()}});
        ::MakeArchive(decoy + "a.miz", {{"mission", SampleMission(1)}});
        for (TCheckBox* box : w.modules)
            box->SetChecked(false);
        WMDropFiles(w, {team + "a.miz"});  // taken in, nothing to toggle
        ASSERT_TRUE(Logged("Ooops, nothing to toggle?!"));
        folders.Move(c.linkInItsPlace);
        const std::string archive = ReadFile(moved + "a.miz");
        const std::map<std::string, std::string> decoyFiles = FilesIn(decoy);

        w.chkBackupMiz.SetChecked(true);
        w.modules[nvgHornets]->SetChecked(true);
        btnClearClick(w);
        btnRepeatClick(w);
        EXPECT_TRUE(Logged("Updated .miz file with modified 'mission' :)"));
        EXPECT_TRUE(ReadFile(moved + "a.miz") != archive);  // no bytes dumped
        int backups = 0;  // files beside it that hold the archive as it was
        for (const auto& entry : std::filesystem::directory_iterator(moved))
            if (ReadFile(entry.path().string()) == archive) ++backups;
        EXPECT_EQ(backups, 1);
        dialogs.messages.clear();
        btnSaveClick(w);
        EXPECT_TRUE(Exists(moved + "a - quenwick.log"));
        EXPECT_EQ(FilesIn(decoy), decoyFiles);
        EXPECT_FALSE(Exists(moved + "tmp-nvg-7z"));

        const std::string now = RealFolder(moved);
        const std::string saved = "Log saved to '" + now + "a - quenwick.log'.";
        const std::vector<std::string> gone = {team, RealFolder(root) + "team/"};
        ExpectNamedWhereItIs(
            Log(),
            {"Mission path : '" + now + "'", "Working dir  : '" + now + "tmp-nvg-7z'", saved},
            gone);
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{saved});
        const std::string savedLog = ReadFile(moved + "a - quenwick.log");
        EXPECT_NE(savedLog.find(saved), std::string::npos) << savedLog;
        ExpectNamedWhereItIs({savedLog}, {}, gone);
    }
}

// What a Repeat in a renamed folder, with a link to another folder holding an a.miz of its own
// put at its old name, finds wrong is said of the files in the held folder, named where they
// are now; a folder removed meanwhile is said to be, with no path that leads elsewhere.
TEST_F(Pipeline, WhatGoesWrongAfterARenameNamesTheHeldFolder) {
    const char* renamedAgain = "the folder renamed again while 7-Zip extracts";
    const std::string renamedRoot = dir + renamedAgain + "/";
    struct Case {
        const char* what;
        std::function<void(const std::string& moved)> change;
        std::string sevenZip;  // "" for the real one
        std::function<std::vector<std::string>(const std::string& now)> texts;
    };
    const Case cases[] = {
        {"the archive removed",
         [](const std::string& moved) { std::remove((moved + "a.miz").c_str()); }, "",
         [](const std::string& now) {
             return std::vector<std::string>{"Ooops :( '" + now +
                                             "a.miz' does not exist: No such file or directory :("};
         }},
        {"a link put in the archive's place",
         [](const std::string& moved) {
             std::remove((moved + "a.miz").c_str());
             ASSERT_EQ(symlink("elsewhere.miz", (moved + "a.miz").c_str()), 0);
         },
         "",
         [](const std::string& now) {
             const std::string problem = "Cannot open '" + now +
                                         "a.miz': a link was put in the archive's place since "
                                         "it was chosen";
             return std::vector<std::string>{"Ooops :( " + problem + " :(", problem};
         }},
        {"the update failed", nullptr, FakeSevenZip(ShellQuoted(kSevenZip) + " \"$@\"", "exit 2"),
         [](const std::string& now) {
             return std::vector<std::string>{" - the changed 'mission' stays in '" + now +
                                             "tmp-nvg-7z/'"};
         }},
        // 7-Zip's run ends, and the folder moves once more, before the run names it.
        {renamedAgain, nullptr,
         FakeSevenZip(ShellQuoted(kSevenZip) + " \"$@\" && mv " +
                          ShellQuoted(renamedRoot + "moved") + " " +
                          ShellQuoted(renamedRoot + "again"),
                      ShellQuoted(kSevenZip) + " \"$@\"", "fake7z-rename"),
         [&](const std::string&) {
             const std::string again = RealFolder(renamedRoot + "again/");
             return std::vector<std::string>{"Mission path : '" + again + "'",
                                             "Working dir  : '" + again + "tmp-nvg-7z'"};
         }},
        {"the run stopped by an error", nullptr, "",
         [](const std::string& now) {
             return std::vector<std::string>{" - the work folder '" + now + "tmp-nvg-7z' is kept"};
         }},
        {"the folder removed", [](const std::string& moved) { DeleteDirectoryTree(moved); }, "",
         [](const std::string&) {
             return std::vector<std::string>{
                 "Ooops :( '(removed folder)/a.miz' does not exist: No such file or directory :(",
                 "Cannot create file \"(removed folder)/a - quenwick.log\". No such file or "
                 "directory"};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderMovedAway folders(dir + c.what + "/");
        const auto& [root, team, moved, decoy] = folders;
        ::MakeArchive(team + "a.miz", {{"mission", SampleMission(2500)}});
        ::MakeArchive(decoy + "a.miz", {{"mission", SampleMission(1)}});
        for (TCheckBox* box : w.modules)
            box->SetChecked(false);
        w.sevenZipExe = kSevenZip;
        WMDropFiles(w, {team + "a.miz"});  // taken in, nothing to toggle
        folders.Move();
        const std::string now = RealFolder(moved);
        if (c.change) c.change(moved);
        const std::map<std::string, std::string> decoyFiles = FilesIn(decoy);

        w.modules[nvgHornets]->SetChecked(true);
        if (!c.sevenZip.empty()) w.sevenZipExe = c.sevenZip;
        if (std::string(c.what) == "the run stopped by an error")
            Application->Backend.processMessages = [] { throw EInOutError("stop"); };
        btnClearClick(w);
        dialogs.messages.clear();
        std::vector<std::string> errors;
        for (const auto& click : {btnRepeatClick, btnSaveClick}) {
            try {
                click(w);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        }
        Application->Backend.processMessages = nullptr;
        std::vector<std::string> texts = Log();
        texts.insert(texts.end(), dialogs.messages.begin(), dialogs.messages.end());
        texts.insert(texts.end(), errors.begin(), errors.end());
        ExpectNamedWhereItIs(texts, c.texts(now), {team, RealFolder(root) + "team/"});
        EXPECT_EQ(FilesIn(decoy), decoyFiles);
    }
}

TEST_F(Pipeline, EntryNamedLikeTheArchiveStaysInsideIt) {
    std::string inner = MakeArchive("raid.miz", {{"mission", SampleMission()}});
    std::string innerBytes = ReadFile(inner);
    std::rename(inner.c_str(), (dir + "inner").c_str());
    std::string archive =
        MakeArchive("raid.miz", {{"mission", SampleMission()}, {"raid.miz", innerBytes}});
    WMDropFiles(w, {archive});
    // Only the archive's own mission comes out, so the entry never stands in for its copy.
    EXPECT_TRUE(Logged("Updated .miz file with modified 'mission' :)"));
    std::string out = Unpack(archive);
    EXPECT_EQ(ReadFile(out + "raid.miz"), innerBytes);
    EXPECT_NE(ReadFile(out + "mission"), SampleMission());
}

TEST_F(Pipeline, EncryptedMissionFailsWithoutWaiting) {
    std::string archive = MakeArchive("secret.miz", {{"mission", SampleMission()}}, {"-psecret"});
    const std::string before = ReadFile(archive);
    WMDropFiles(w, {archive});
    EXPECT_TRUE(Logged("       misFile = 'failure'"));
    EXPECT_EQ(ReadFile(archive), before);
}

TEST_F(Pipeline, AnErrorInARunGivesTheWindowBack) {
    std::string archive = MakeArchive("long.miz", {{"mission", SampleMission(2500)}});
    const std::string before = ReadFile(archive);
    // The work folder vanishes during the pass, so the new mission cannot be saved.
    Application->Backend.processMessages = [&] { DeleteDirectoryTree(dir + "tmp-nvg-7z"); };
    EXPECT_THROW(WMDropFiles(w, {archive}), Exception);
    EXPECT_FALSE(w.running);
    EXPECT_TRUE(w.grpApply.Enabled() && w.btnOpen.Enabled() && w.mnuFile.Enabled);
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_EQ(ReadFile(archive), before);

    // The next run goes ahead.
    Application->Backend.processMessages = nullptr;
    btnRepeatClick(w);
    EXPECT_TRUE(Logged("Updated .miz file with modified 'mission' :)"));
}
