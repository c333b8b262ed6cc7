// The main window's key table and the save names and files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ArchiveIntake.h"
#include "MainKeys.h"
#include "ResultRights.h"
#include "SaveResults.h"
#include "ShellTestSupport.h"

namespace fs = std::filesystem;

// MainKeyCommandFor maps a key code and modifier flags to a command. Ctrl+Alt keys are looked up
// first whatever Shift is, the Shift+Alt table is used only without Ctrl, and every other mix
// gives None.
TEST(MainKeys, CommandTable) {
    using C = MainKeyCommand;
    struct Case {
        int key;
        bool shift, ctrl, alt;
        C command;
    };
    // Each row holds a key, the Shift, Ctrl and Alt flags, and the expected command.
    const Case cases[] = {
        {'A', false, true, true, C::AboutMessage},
        {'B', false, true, true, C::ToggleAirbase},
        {'C', false, true, true, C::Clear},
        {'D', false, true, true, C::ShowDescr},
        {'F', false, true, true, C::ToggleShowAll},
        {'I', false, true, true, C::Instructions},
        {'O', false, true, true, C::Open},
        {'R', false, true, true, C::Repeat},
        {'S', false, true, true, C::Save},
        {'S', true, true, true, C::Save},
        {'V', false, true, true, C::AboutWindow},
        {'W', false, true, true, C::WordWrap},
        {'X', false, true, true, C::ToggleReduceSpam},
        {'E', false, true, true, C::None},
        {'T', false, true, true, C::None},
        {'Z', false, true, true, C::None},
        {'5', false, true, true, C::None},
        {0x65, false, true, true, C::None},  // number pad 5
        {0x70, false, true, true, C::None},  // F1
        {'T', true, false, true, C::ToggleTrace},
        {'V', true, false, true, C::ToggleTrk},
        // With Ctrl as well, the Ctrl+Alt table comes first.
        {'T', true, true, true, C::None},
        {'V', true, true, true, C::AboutWindow},
        {'A', true, false, true, C::None},
        {'S', false, true, false, C::None},
        {'S', false, false, true, C::None},
        {'T', true, true, false, C::None},
    };
    for (const Case& c : cases) {
        // Names the key code of a failing row.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(MainKeyCommandFor(c.key, c.shift, c.ctrl, c.alt), c.command);
    }
}

// SaveNamesFor replaces the file name's last extension with .log, or appends .log when the name
// has none; a dot in a folder name does not count, and an empty path gives ".log". The csv and txt
// names are the log name with its extension changed.
TEST(SaveNames, FromTheArchivePath) {
    struct Case {
        const char* archive;
        const char* log;
    };
    const Case cases[] = {
        {"/m/a.miz", "/m/a.log"},         {"/m/a.trk", "/m/a.log"},
        {"/m/a.b.c.miz", "/m/a.b.c.log"}, {"/m/noext", "/m/noext.log"},
        {"/m.d/noext", "/m.d/noext.log"}, {"", ".log"},
    };
    for (const Case& c : cases) {
        SaveNames n = SaveNamesFor(c.archive);
        EXPECT_EQ(n.log, c.log);
        EXPECT_EQ(n.csv, ChangeFileExt(c.log, ".csv"));
        EXPECT_EQ(n.txt, ChangeFileExt(c.log, ".txt"));
    }
}

// A TalvoraApp wired to headless controls, so SaveResults reads the log, labels and memos from ui
// without any window.
class SaveFixture : public ::testing::Test {
  protected:
    TempFolder t;
    TalvoraApp app;
    HeadlessControls ui;
    void SetUp() override { ui.Wire(app); }
};

// SaveResults appends its three "Saving ..." lines and a blank line to the log before writing it,
// ends every line with CR LF, and leaves the archive unchanged.
TEST_F(SaveFixture, WritesThreeFilesWithCrLf) {
    t.Write("m.miz", "archive");
    TakeArchivePath(app, t.path() + "m.miz");
    ui.lstAnalysis.Items().Add("first");
    app.scan.csvLines.Add("a;b");
    ui.lblMizName.Caption = "name";
    ui.lblDateTime.Caption = "date";
    ui.lblTheatre.Caption = "theatre";
    ui.memMission.Lines().Add("Line one");
    ui.memReds.Lines().Add("red 1");
    ui.memReds.Lines().Add("red 2");
    SaveResults(app);
    // The 22-dash rule above and below each section heading of the text file.
    const std::string d(22, '-');
    EXPECT_EQ(ReadFile(t.path() + "m.log"), "first\r\nSaving Overview to     '" + t.path() +
                                                "m.csv'.\r\nSaving Log to          '" + t.path() +
                                                "m.log'.\r\nSaving Descriptions to '" + t.path() +
                                                "m.txt'.\r\n\r\n");
    EXPECT_EQ(ReadFile(t.path() + "m.csv"), "a;b\r\n");
    // Name, date and theatre lines come first, then four headed sections; the empty blues and
    // neutrals sections still appear.
    EXPECT_EQ(ReadFile(t.path() + "m.txt"),
              "name\r\ndate\r\ntheatre\r\n\r\n" + d + "\r\n DESCRIPTION\r\n" + d +
                  "\r\n\r\nLine one\r\n\r\n" + d + "\r\n BLUES TASKING\r\n" + d + "\r\n\r\n\r\n" +
                  d + "\r\n REDS TASKING\r\n" + d + "\r\n\r\nred 1\r\nred 2\r\n\r\n" + d +
                  "\r\n NEUTRALS TASKING\r\n" + d + "\r\n\r\n");
    EXPECT_EQ(ReadFile(t.path() + "m.miz"), "archive");

    // A second save also holds the lines of the first.
    SaveResults(app);
    EXPECT_NE(ReadFile(t.path() + "m.log").find("'.\r\n\r\nSaving Overview"), std::string::npos);
}

// When a save name leads to the dropped file itself, nothing is written over it and the log ends
// with the "Not saved" line.
TEST_F(SaveFixture, NeverWritesOverTheDroppedFile) {
    // A name typed into the open dialog is taken in whatever its extension.
    for (const char* name : {"notes.txt", "old.log", "table.csv"}) {
        SCOPED_TRACE(name);
        std::string dropped = t.Write(name, "precious");
        TakeArchivePath(app, dropped);
        SaveResults(app);
        EXPECT_EQ(ReadFile(dropped), "precious");
        EXPECT_EQ(ui.Log().back(), "Not saved: '" + dropped + "' is the archive itself :(");
    }
    // Also when the name reaches the same file another way.
    std::string real = t.Write("real/x.log", "precious");
    // A symlinked folder gives a second path to the same file, and that is refused too.
    fs::create_directory_symlink(t.path() + "real", t.path() + "alias");
    TakeArchivePath(app, t.path() + "alias/x.log");
    SaveResults(app);
    EXPECT_EQ(ReadFile(real), "precious");
}

// For each rights case, under its umask and archive mode, the three results are created afresh and
// must get exactly the mode the case lists.
TEST_F(SaveFixture, ResultsGiveNoRightTheArchiveLacks) {
    const std::string archive = t.Write("m.miz", "archive");
    const SaveNames names = SaveNamesFor(archive);
    for (const ResultRightsCase& c : kResultRightsCases) {
        SCOPED_TRACE(ResultRightsTrace(c));
        UmaskGuard mask(c.mask);
        chmod(archive.c_str(), c.archive);
        TakeArchivePath(app, archive);
        for (const std::string& name : {names.log, names.csv, names.txt})
            fs::remove(name);
        SaveResults(app);
        for (const std::string& name : {names.log, names.csv, names.txt})
            EXPECT_EQ(ModeOf(name), static_cast<int>(c.saved)) << name;
    }

    // Earlier results that all may read are replaced by private ones.
    UmaskGuard mask(022);
    for (const std::string& name : {names.log, names.csv, names.txt})
        chmod(name.c_str(), 0666);
    chmod(archive.c_str(), 0600);
    TakeArchivePath(app, archive);
    SaveResults(app);
    for (const std::string& name : {names.log, names.csv, names.txt})
        EXPECT_EQ(ModeOf(name), 0600) << name;
}

TEST_F(SaveFixture, ResultsAreReadOnlyByThoseWhoMayReadTheArchive) {
    // Drives the take, save and name-listing steps given here, and returns a reason when the
    // system cannot set up the case; the test is then skipped.
    const std::string why =
        CheckResultSharing(t.path() + "sharing", "m.miz",
                           {[&](const std::string& archive) { TakeArchivePath(app, archive); },
                            [&](const std::string&) { SaveResults(app); },
                            [](const std::string& archive) {
                                const SaveNames names = SaveNamesFor(archive);
                                return std::vector<std::string>{names.log, names.csv, names.txt};
                            }});
    if (!why.empty()) GTEST_SKIP() << "not arranged here: " << why;
}

// The results take the mode of the file the link leads to, not the link's folder, and the
// archive's own mode and content stay unchanged.
TEST_F(SaveFixture, ALinkToAPrivateArchiveGetsPrivateResults) {
    // Another user's link in a shared folder leads to the runner's private archive: the
    // descriptions saved beside the link are the runner's alone.
    UmaskGuard mask(022);
    const std::string archive = t.Write("private/m.miz", "archive");
    chmod(archive.c_str(), 0600);
    chmod((t.path() + "private").c_str(), 0700);
    fs::create_directories(t.path() + "team");
    const std::string link = t.path() + "team/m.miz";
    fs::create_symlink(archive, link);
    TakeArchivePath(app, link);
    ui.memMission.Lines().Add("The secret plan");
    SaveResults(app);
    const SaveNames names = SaveNamesFor(link);
    for (const std::string& name : {names.log, names.csv, names.txt})
        EXPECT_EQ(ModeOf(name), 0600) << name;
    EXPECT_NE(ReadFile(names.txt).find("The secret plan"), std::string::npos);
    EXPECT_EQ(ModeOf(archive), 0600);
    EXPECT_EQ(ReadFile(archive), "archive");
}

TEST_F(SaveFixture, BeforeAnyArchiveWritesNothing) {
    // No name to save under: the current folder gets no ".log", ".csv" or ".txt".
    const fs::path before = fs::current_path();
    // Moving into the empty temporary folder shows that nothing is written to the current folder;
    // the old folder is restored before the checks.
    fs::current_path(t.path());
    ui.lstAnalysis.Items().Add("Searching a 7-Zip installation ...");
    SaveResults(app);
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(t.path()));
    EXPECT_EQ(ui.Log(), (std::vector<std::string>{"Searching a 7-Zip installation ...",
                                                  "Not saved: no mission archive yet :("}));
}
