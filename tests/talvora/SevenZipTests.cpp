// The extraction outcomes, with the real 7z and with a fake one that fails in set ways.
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

// The smallest mission text: a mission table with an empty body.
const char* const kMission = "mission = \n{\n}\n";

}  // namespace

// ExtractArchive against a fake 7z that behaves as told through its first argument file.
class ExtractWithFake : public ::testing::Test {
  protected:
    TempFolder t;
    TalvoraApp app;
    HeadlessControls ui;
    std::string archive;

    void SetUp() override {
        ui.Wire(app);
        // The content is no zip; the fake 7z never reads it.
        archive = t.Write("m.miz", "not really an archive");
        // The work folder tmp-overview-7z is made in this folder.
        app.missionPath = t.path();
    }
    void Fake(const std::string& body) {
        // Each call overwrites the same script. It is made executable so it can be started as
        // app.sevenZipExe.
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
    // A non-zero exit logs its code and gives "" even when a mission file was written. A clean
    // exit without a mission gives "". Only a death by signal gives "invalid".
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
        // The log is cleared for each case, so Log shows only that case's lines.
        ui.lstAnalysis.Items().Clear();
        Fake(c.body);
        EXPECT_EQ(ExtractArchive(app, Placed(archive)), c.result);
        EXPECT_EQ(ui.Log(), c.log);
        // After every case, the work folder is held and is the process's current folder, even
        // through links. The archive's copy lies inside it, so whatever the script writes under a
        // relative name lands there.
        EXPECT_EQ(app.workHold.FolderNow(), t.path() + "tmp-overview-7z");
        EXPECT_EQ(fs::current_path().string() + "/", RealFolder(t.path() + "tmp-overview-7z/"));
        EXPECT_TRUE(fs::exists(app.workHold.Inside() + "m.miz"));
        // As the run does at its end: what this 7-Zip left is no folder the next run takes.
        fs::current_path(t.path());
        RemoveWorkFolder(app.workHold);
    }
}

TEST_F(ExtractWithFake, ArgumentsReachSevenZipWhole) {
    // The fake's current folder is the work folder, so ../args.txt lands in the test folder, one
    // argument per line.
    Fake("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > ../args.txt; exit 0");
    // The name holds a leading dash, quotes and a $( ) that a shell would expand. All must reach
    // 7z as one argument.
    std::string odd = t.Write("-y \"it's\" $(x).MIZ", "zip");
    EXPECT_EQ(ExtractArchive(app, Placed(odd)), "");
    // "--" ends the switches, and the "./" prefix keeps the name from reading as one. The two
    // wanted entries follow the archive.
    EXPECT_EQ(ReadFile(t.path() + "args.txt"),
              "e\n-y\n-p\n--\n./-y \"it's\" $(x).MIZ\nmission\nl10n/DEFAULT/dictionary\n");
    // archiveName holds the bare file name, without its folder.
    EXPECT_EQ(app.archiveName, "-y \"it's\" $(x).MIZ");
}

TEST_F(ExtractWithFake, RefusalsBeforeAnythingIsTouched) {
    Fake("exit 0");
    // None of these files exists. The name alone refuses them, before a work folder is held or a
    // line is logged.
    for (const char* name : {"x.zip", "x.trk", "x", "runs.miz/mission", "a.miz.bak"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ExtractArchive(app, Placed(t.path() + name)), "invalid");
        EXPECT_FALSE(app.workHold.Held());
        EXPECT_TRUE(ui.Log().empty());
    }
    EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
    app.acceptTrk = true;
    t.Write("x.trk", "zip");
    // Once .trk is accepted, the fake's clean exit without a mission gives "".
    EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "x.trk")), "");
}

TEST_F(ExtractWithFake, StartAndCopyFailures) {
    app.sevenZipExe = "";
    // An empty path fails at start. The name was already taken before the failure.
    EXPECT_EQ(ExtractArchive(app, Placed(archive)), "invalid");
    EXPECT_EQ(ui.Log(),
              (std::vector<std::string>{"Error CreateProcess : Could not start 7-Zip extract :(",
                                        " - no 7-Zip was found at start-up"}));
    EXPECT_EQ(app.archiveName, "m.miz");

    // The work folder the first one left goes, and the log names what went.
    ui.lstAnalysis.Items().Clear();
    app.archiveName = "unchanged";
    // The missing archive fails only after the first run's leftover folder is removed. archiveName
    // stays as it was, so the name is taken only once the archive is found.
    EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "vanished.miz")), "invalid");
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{" - what an earlier run left in '" + t.path() +
                                                      "tmp-overview-7z/' is removed: 'm.miz'",
                                                  ":( Unsolicited error during processing :("}));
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

// Each extraction takes the work folder the one before left, and the log names what went.
TEST_F(ExtractWithRealSevenZip, GoodCorruptMissionlessAndEncrypted) {
    // The removal line quotes the names, comma-separated, in alphabetical order.
    auto removed = [&](const std::string& names) {
        return " - what an earlier run left in '" + t.path() +
               "tmp-overview-7z/' is removed: " + names;
    };
    MakeArchive(t.path() + "good.miz", {{"mission", kMission}, {"l10n/DEFAULT/dictionary", "d"}});
    EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "good.miz")), "mission");
    EXPECT_EQ(ReadFile(app.workHold.Inside() + "mission"), kMission);
    // The dictionary comes out flat, at the top of the work folder, not under l10n/DEFAULT.
    EXPECT_EQ(ReadFile(app.workHold.Inside() + "dictionary"), "d");
    EXPECT_TRUE(ui.Log().empty());

    MakeArchive(t.path() + "nomission.miz", {{"options", "x"}});
    EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "nomission.miz")), "");
    // The removal lists what the good run left: both extracted files and its archive copy.
    EXPECT_EQ(ui.Log(), std::vector<std::string>{removed("'dictionary', 'good.miz', 'mission'")});

    ui.lstAnalysis.Items().Clear();
    std::string good = ReadFile(t.path() + "good.miz");
    // Half of a valid zip makes 7z exit with code 2.
    t.Write("corrupt.miz", good.substr(0, good.size() / 2));
    EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "corrupt.miz")), "");
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{removed("'nomission.miz'"),
                                                  "Ooops :( 7-Zip exit code = 2 :("}));

    // An encrypted entry fails at once instead of waiting for a password.
    ui.lstAnalysis.Items().Clear();
    // The extra argument encrypts the mission entry with a password.
    MakeArchive(t.path() + "secret.miz", {{"mission", kMission}}, {"-psecret"});
    EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "secret.miz")), "");
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{removed("'corrupt.miz'"),
                                                  "Ooops :( 7-Zip exit code = 2 :("}));
}

TEST_F(ExtractWithRealSevenZip, NameBeginningWithADash) {
    // A name starting with "-" or "@" must not be read as a switch or a list file.
    MakeArchive(t.path() + "-y.miz", {{"mission", kMission}});
    EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "-y.miz")), "mission");
    MakeArchive(t.path() + "@list.miz", {{"mission", kMission}});
    EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "@list.miz")), "mission");
}

TEST_F(ExtractWithRealSevenZip, LinkEntryIsNotTakenAsMission) {
    TempFolder staging;
    fs::create_symlink("/etc/hostname", staging.path() + "mission");
    // -snl stores the link itself, not the file it points to.
    ASSERT_EQ(RunProgram({"/usr/bin/7z", "a", "-tzip", "-snl", t.path() + "link.miz", "mission"},
                         staging.path()),
              0);
    EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "link.miz")), "");
}

TEST_F(ExtractWithRealSevenZip, EntriesThatClimbOutGoNowhere) {
    // An absolute entry name pointing here shows whether extraction follows absolute paths.
    const std::string outside = t.path() + "outside";  // in the test's own folder
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string result;
    };
    // The first case may take only the plain "mission", not the climbing one or a "../dictionary".
    // The second has no plain mission, so the result is "".
    const Case cases[] = {
        {"beside the own mission",
         {{"../mission", "up"}, {"mission", kMission}, {"../dictionary", "up"}, {outside, "abs"}},
         "mission"},
        {"alone", {{"../mission", "up"}, {"../../mission", "up"}, {"/mission", "abs"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeZip(t.path() + "climb.miz", c.entries);
        EXPECT_EQ(ExtractArchive(app, Placed(t.path() + "climb.miz")), c.result);
        if (!c.result.empty()) {
            EXPECT_EQ(ReadFile(app.workHold.Inside() + "mission"), kMission);
        }
        // A climbing dictionary lands neither in the work folder nor above it, and nothing reaches
        // the absolute path.
        EXPECT_FALSE(fs::exists(app.workHold.Inside() + "dictionary"));
        EXPECT_FALSE(fs::exists(t.path() + "mission"));
        EXPECT_FALSE(fs::exists(t.path() + "dictionary"));
        EXPECT_FALSE(fs::exists(outside));
        // Each round leaves the work folder, so the next extraction can remove it.
        fs::current_path(t.path());
    }
}
