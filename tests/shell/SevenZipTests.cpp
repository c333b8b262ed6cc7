// The 7-Zip lookup and the extraction outcomes, with the real 7z and with a fake one that
// fails in set ways.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ProcessRun.h"
#include "Registry.h"
#include "SevenZip.h"
#include "ShellTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs Find7ZipExe on a canned registry answer. It collects every logged line in order and hands
// back the returned program path through result, so one call checks both the log and the path.
std::vector<std::string> Collect(const SevenZipRegistryAnswer& answer, std::string& result) {
    std::vector<std::string> lines;
    result = Find7ZipExe([&](std::string_view l) { lines.emplace_back(l); }, answer);
    return lines;
}

// A minimal mission text used as the "mission" entry of test archives; the real-7z test reads it
// back byte for byte after extraction.
const char* const kMission = "mission = \n{\n}\n";

}  // namespace

// Each registry outcome is checked for its exact log lines, which always end with an empty line,
// and for the path it returns. Only Found yields a path, formed as the folder value followed
// directly by 7z.
TEST(Find7ZipExe, LogsEachRegistryOutcome) {
    std::string result;
    EXPECT_EQ(Collect({SevenZipRegistryAnswer::KeyMissing, ""}, result),
              (std::vector<std::string>{"Searching a 7-Zip installation ...",
                                        "Error: HKLM\\SOFTWARE\\7-Zip not found :(", ""}));
    EXPECT_EQ(result, "");
    EXPECT_EQ(Collect({SevenZipRegistryAnswer::OpenFailed, ""}, result),
              (std::vector<std::string>{"Searching a 7-Zip installation ...",
                                        ":( OpenKeyReadOnly failure :(", ""}));
    EXPECT_EQ(result, "");
    EXPECT_EQ(Collect({SevenZipRegistryAnswer::Found, "/opt/7zip/"}, result),
              (std::vector<std::string>{"Searching a 7-Zip installation ...",
                                        "Found 7-Zip exe: '\"/opt/7zip/7z\"' :)",
                                        "Now you can drag'n'drop a .miz archive here >>", ""}));
    EXPECT_EQ(result, "/opt/7zip/7z");
    // A folder without its separator runs into the program name, as the value says.
    Collect({SevenZipRegistryAnswer::Found, "/opt/7zip"}, result);
    EXPECT_EQ(result, "/opt/7zip7z");
}

TEST(Find7ZipExe, ReadsTheRegistryStore) {
    TempFolder t;
    // Pointing the store at a new file in the temp folder makes the key written next the only one
    // Query7ZipRegistry can see.
    SetRegistryStorePath(t.path() + "registry.ini");
    RegistryStoreWrite(HKEY_LOCAL_MACHINE, "SOFTWARE\\7-Zip", "Path", "/opt/7zip/");
    SevenZipRegistryAnswer answer = Query7ZipRegistry();
    EXPECT_EQ(answer.kind, SevenZipRegistryAnswer::Found);
    EXPECT_EQ(answer.path, "/opt/7zip/");

    // A key without "Path" gives the bare program name; the program search then decides,
    // and the bare name finds the system's 7z.
    SetRegistryStorePath(t.path() + "other.ini");
    RegistryStoreWrite(HKEY_LOCAL_MACHINE, "SOFTWARE\\7-Zip", "Other", "x");
    std::string result;
    Collect(Query7ZipRegistry(), result);
    EXPECT_EQ(result, "7z");
    SetRegistryStorePath("");
    TempFolder work;
    MakeArchive(work.path() + "a.miz", {{"mission", kMission}});
    // The archive is named relatively, so the current folder must be the one that holds it;
    // TempFolder's destructor restores the previous folder afterwards.
    fs::current_path(work.path());
    SevenZipRun run = RunSevenZip(result, SevenZipExtractArgs("a.miz"));
    EXPECT_TRUE(run.exitKnown && run.exitCode == 0);
}

// Depends on the default registry store reporting an installed 7z; ASSERT stops the test before
// the existence check when nothing is found.
TEST(Find7ZipExe, FindsTheSystemsSevenZip) {
    SevenZipRegistryAnswer answer = Query7ZipRegistry();
    ASSERT_EQ(answer.kind, SevenZipRegistryAnswer::Found);
    EXPECT_TRUE(fs::exists(answer.path + "7z"));
}

// The archive name comes after "--" and gets a "./" prefix, so a leading dash or at-sign is read
// as a file name, not as a switch or a list file. For extraction, -y and -p stay before the "--".
TEST(SevenZipArgs, NamesCannotBeReadAsSwitches) {
    EXPECT_EQ(SevenZipExtractArgs("-y.miz"),
              (std::vector<std::string>{"e", "-y", "-p", "--", "./-y.miz"}));
    EXPECT_EQ(SevenZipUpdateArgs("@list.miz"),
              (std::vector<std::string>{"a", "--", "./@list.miz", "mission"}));
}

// The link inside the work folder points outside it. Deleting the tree must remove the link itself
// and leave keep.txt, the target's content, in place.
TEST(WorkFolder, DeletingNeverFollowsALink) {
    TempFolder t;
    std::string keep = t.Write("outside/keep.txt", "keep");
    fs::create_directory(t.path() + "work");
    fs::create_directory_symlink(t.path() + "outside", t.path() + "work/link");
    t.Write("work/file", "x");
    DeleteFolderTree(t.path() + "work/");
    EXPECT_FALSE(fs::exists(t.path() + "work"));
    EXPECT_TRUE(fs::exists(keep));

    // A work folder that is itself a link: the link goes, the target stays.
    fs::create_directory_symlink(t.path() + "outside", t.path() + "tmp-overview-7z");
    EXPECT_EQ(PrepareWorkFolder(t.path() + "tmp-overview-7z/"), WorkFolderResult::Ready);
    EXPECT_TRUE(fs::exists(keep));
    EXPECT_FALSE(fs::is_symlink(t.path() + "tmp-overview-7z"));
}

// Three outcomes are covered: an existing folder is emptied and reported Ready, an empty path
// gives Raised, and a folder that cannot be created under a read-only parent gives Missing.
TEST(WorkFolder, OutcomesOfPreparing) {
    TempFolder t;
    t.Write("tmp/old.txt", "old");
    EXPECT_EQ(PrepareWorkFolder(t.path() + "tmp/"), WorkFolderResult::Ready);
    EXPECT_FALSE(fs::exists(t.path() + "tmp/old.txt"));
    EXPECT_EQ(PrepareWorkFolder(""), WorkFolderResult::Raised);
    fs::create_directory(t.path() + "ro");
    // Mode 0555 removes write permission, so the tmp subfolder cannot be created inside ro.
    chmod((t.path() + "ro").c_str(), 0555);
    if (geteuid() != 0) {  // root writes anywhere
        EXPECT_EQ(PrepareWorkFolder(t.path() + "ro/tmp/"), WorkFolderResult::Missing);
    }
}

TEST(RunSevenZip, ReportsStartExitAndSignal) {
    TempFolder t;
    // The script exits with its first argument, or kills itself with SIGKILL when that argument is
    // sig. One script thus covers a normal exit code and a death by signal.
    std::string script = t.Write("fake", "#!/bin/sh\n[ \"$1\" = sig ] && kill -9 $$\nexit $1\n");
    chmod(script.c_str(), 0755);
    SevenZipRun run = RunSevenZip(script, {"3"});
    EXPECT_TRUE(run.started && run.exitKnown);
    EXPECT_EQ(run.exitCode, 3);
    run = RunSevenZip(script, {"sig"});
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.exitKnown);  // killed: never a success
    // A path to a file that does not exist and an empty path both give started false, with no exit
    // information to read.
    EXPECT_FALSE(RunSevenZip(t.path() + "missing", {}).started);
    EXPECT_FALSE(RunSevenZip("", {}).started);
}

// ExtractArchive against a fake 7z that behaves as told through its first argument file.
class ExtractWithFake : public ::testing::Test {
  protected:
    TempFolder t;
    TalvoraApp app;
    HeadlessControls ui;
    std::string archive;

    void SetUp() override {
        ui.Wire(app);
        archive = t.Write("m.miz", "not really an archive");
        // ExtractArchive puts its work folder beside the mission path, so every case expects
        // t.path() + "tmp-overview-7z/".
        app.missionPath = t.path();
    }
    // Writes a shell script named 7z under bin/ with the given body and makes the app use it.
    // Rewriting the same path lets each case replace the previous behaviour.
    void Fake(const std::string& body) {
        std::string script = t.Write("bin/7z", "#!/bin/sh\n" + body + "\n");
        chmod(script.c_str(), 0755);
        app.sevenZipExe = script;
    }
};

TEST_F(ExtractWithFake, OutcomeTable) {
    struct Case {
        const char* body;
        const char* result;
        std::vector<std::string> log;
    };
    // Each case gives the fake's body, the expected return and the expected log. Trace: a written
    // mission with exit 0 gives "mission", the same file with exit 1 gives "" because the nonzero
    // code wins, and kill -9 gives "invalid" because no exit code is known.
    const Case cases[] = {
        {"exit 2", "", {"Ooops :( 7-Zip exit code = 2 :("}},
        {"exit 255", "", {"Ooops :( 7-Zip exit code = 255 :("}},
        {"exit 0", "", {}},
        {"printf 'mission = \\n' > mission; exit 0", "mission", {}},
        {"printf 'mission = \\n' > mission; exit 1", "", {"Ooops :( 7-Zip exit code = 1 :("}},
        // What comes out is used only when it is a plain file.
        {"ln -s /etc/passwd mission; exit 0", "", {}},
        {"mkdir mission; exit 0", "", {}},
        {"kill -9 $$", "invalid", {":( GetExitCodeProcess failure :("}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Clearing the list between cases lets each log check see only that case's lines.
        ui.lstAnalysis.Items().Clear();
        Fake(c.body);
        EXPECT_EQ(ExtractArchive(app, archive), c.result);
        EXPECT_EQ(ui.Log(), c.log);
        // Whatever the outcome, the work folder is the current directory and holds a copy of the
        // archive. The fake runs there, so its relative writes such as mission land in it.
        EXPECT_EQ(app.workFolder, t.path() + "tmp-overview-7z/");
        EXPECT_EQ(fs::current_path().string() + "/", app.workFolder);
        EXPECT_TRUE(fs::exists(app.workFolder + "m.miz"));
    }
}

TEST_F(ExtractWithFake, ArgumentsReachSevenZipWhole) {
    // Each argument goes on its own line into args.txt one level up, beside the work folder, so
    // the test sees exactly how the name was split.
    Fake("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > ../args.txt; exit 0");
    // The name mixes a leading dash, quotes, a $() and an upper-case .MIZ. It must arrive as one
    // untouched argument, and the upper-case extension is accepted.
    std::string odd = t.Write("-y \"it's\" $(x).MIZ", "zip");
    EXPECT_EQ(ExtractArchive(app, odd), "");
    EXPECT_EQ(ReadFile(t.path() + "args.txt"), "e\n-y\n-p\n--\n./-y \"it's\" $(x).MIZ\n");
    EXPECT_EQ(app.archiveName, "-y \"it's\" $(x).MIZ");
}

TEST_F(ExtractWithFake, RefusalsBeforeAnythingIsTouched) {
    Fake("exit 0");
    // None of these names ends in .miz, and .trk counts only with acceptTrk. Each is refused with
    // "invalid" before workFolder changes, anything is logged or the tmp folder exists.
    for (const char* name : {"x.zip", "x.trk", "x", "runs.miz/mission", "a.miz.bak"}) {
        SCOPED_TRACE(name);
        app.workFolder = "before";
        EXPECT_EQ(ExtractArchive(app, t.path() + name), "invalid");
        EXPECT_EQ(app.workFolder, "before");
        EXPECT_TRUE(ui.Log().empty());
    }
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
    // With acceptTrk set, a .trk file goes on to extraction; the fake writes no mission, so the
    // result is "".
    app.acceptTrk = true;
    t.Write("x.trk", "zip");
    EXPECT_EQ(ExtractArchive(app, t.path() + "x.trk"), "");
}

TEST_F(ExtractWithFake, StartAndCopyFailures) {
    // With an empty program path 7z cannot start. archiveName is already m.miz, so the name is
    // recorded before the start is tried.
    app.sevenZipExe = "";
    EXPECT_EQ(ExtractArchive(app, archive), "invalid");
    EXPECT_EQ(ui.Log(),
              (std::vector<std::string>{"Error CreateProcess : Could not start 7-Zip extract :("}));
    EXPECT_EQ(app.archiveName, "m.miz");

    ui.lstAnalysis.Items().Clear();
    app.archiveName = "unchanged";
    // A missing archive fails with a generic error before archiveName is touched.
    EXPECT_EQ(ExtractArchive(app, t.path() + "vanished.miz"), "invalid");
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{":( Unsolicited error during processing :("}));
    EXPECT_EQ(app.archiveName, "unchanged");
}

// The real 7z on real archives.
class ExtractWithRealSevenZip : public ::testing::Test {
  protected:
    TempFolder t;
    TalvoraApp app;
    HeadlessControls ui;
    void SetUp() override {
        ui.Wire(app);
        app.missionPath = t.path();
        app.sevenZipExe = "/usr/bin/7z";
    }
};

TEST_F(ExtractWithRealSevenZip, GoodCorruptMissionlessAndEncrypted) {
    MakeArchive(t.path() + "good.miz", {{"mission", kMission}, {"l10n/DEFAULT/dictionary", "d"}});
    EXPECT_EQ(ExtractArchive(app, t.path() + "good.miz"), "mission");
    EXPECT_EQ(ReadFile(app.workFolder + "mission"), kMission);
    // The dictionary lies in a subfolder of the archive, yet it is read from the work folder's top
    // level, since extraction runs without paths.
    EXPECT_EQ(ReadFile(app.workFolder + "dictionary"), "d");

    MakeArchive(t.path() + "nomission.miz", {{"options", "x"}});
    EXPECT_EQ(ExtractArchive(app, t.path() + "nomission.miz"), "");
    EXPECT_TRUE(ui.Log().empty());

    std::string good = ReadFile(t.path() + "good.miz");
    // Half of a valid archive makes the real 7z exit with code 2, which is logged and gives "".
    t.Write("corrupt.miz", good.substr(0, good.size() / 2));
    EXPECT_EQ(ExtractArchive(app, t.path() + "corrupt.miz"), "");
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{"Ooops :( 7-Zip exit code = 2 :("}));

    // An encrypted entry fails at once instead of waiting for a password.
    ui.lstAnalysis.Items().Clear();
    MakeArchive(t.path() + "secret.miz", {{"mission", kMission}}, {"-psecret"});
    EXPECT_EQ(ExtractArchive(app, t.path() + "secret.miz"), "");
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{"Ooops :( 7-Zip exit code = 2 :("}));
}

TEST_F(ExtractWithRealSevenZip, NameBeginningWithADash) {
    MakeArchive(t.path() + "-y.miz", {{"mission", kMission}});
    EXPECT_EQ(ExtractArchive(app, t.path() + "-y.miz"), "mission");
    MakeArchive(t.path() + "@list.miz", {{"mission", kMission}});
    EXPECT_EQ(ExtractArchive(app, t.path() + "@list.miz"), "mission");
}

TEST_F(ExtractWithRealSevenZip, LinkEntryIsNotTakenAsMission) {
    TempFolder staging;
    fs::create_symlink("/etc/hostname", staging.path() + "mission");
    // -snl stores mission as a link entry, so after extraction it is not a plain file and the
    // result is "".
    ASSERT_EQ(RunProgram({"/usr/bin/7z", "a", "-tzip", "-snl", t.path() + "link.miz", "mission"},
                         staging.path()),
              0);
    EXPECT_EQ(ExtractArchive(app, t.path() + "link.miz"), "");
}
