// Whole runs with the real 7z and the real scan: a fixture archive built at test time is
// dropped, analysed and saved, and the three files are compared byte for byte with golden
// files; every corpus archive goes through the same road without an error box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AboutInfo.h"
#include "ArchiveIntake.h"
#include "ProcessRun.h"
#include "SaveResults.h"
#include "ShellTestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
    return text;
}

class EndToEnd : public ::testing::Test {
  protected:
    DecimalSeparatorGuard point;  // the golden files write numbers with "."
    TempFolder t;
    TalvoraApp app;
    HeadlessControls ui;
    CapturedDialogs dialogs;

    void SetUp() override {
        ui.Wire(app);
        app.sevenZipExe = "/usr/bin/7z";
        app.versionText = "2.3.9.317";
        app.scan.abDataFolder = std::string(SOURCE_DIR) + "/data/abData/";
    }
    std::string Golden(const std::string& name) {
        std::string text = FixtureText(name);
        // The working folder is the current folder as the system reports it: links resolved.
        text = Replace(text, "@REALDIR@", RealFolder(t.path()));
        text = Replace(text, "@DIR@", t.path());
        text = Replace(text, "@EXE@", UpperCase(GetExeFileName()));
        text = Replace(text, "@USER@", GetUserAtComputer());
        text = Replace(text, "@SRC@", SOURCE_DIR);
        return text;
    }
};

}  // namespace

TEST_F(EndToEnd, FixtureArchiveDroppedAnalysedAndSaved) {
    // The default options, and the full log with the airbase tables and every CSV field.
    struct Variant {
        const char* golden;
        bool reduceSpam, airbaseInfo, showAll;
    };
    for (const Variant& v :
         {Variant{"golden", true, false, false}, Variant{"golden-full", false, true, true}}) {
        SCOPED_TRACE(v.golden);
        ui.chkReduceSpam.SetChecked(v.reduceSpam);
        ui.chkAirbaseInfo.SetChecked(v.airbaseInfo);
        ui.chkShowAll.SetChecked(v.showAll);
        const std::string archive = t.path() + "Coastal Patrol.miz";
        fs::remove(archive);
        MakeArchive(archive, {{"mission", FixtureText("mission.txt")},
                              {"l10n/DEFAULT/dictionary", FixtureText("dictionary.txt")}});
        SetFileTime(archive, LocalTime(2024, 6, 1, 9, 30, 0));

        DropFiles(app, {archive});
        SaveResults(app);

        const std::string golden = std::string("fixtures/") + v.golden;
        if (getenv("TALVORA_WRITE_GOLDEN")) {
            // Writes the golden files from this run, with the run's own names made generic.
            for (const char* ext : {".log", ".csv", ".txt"}) {
                std::string text = ReadFile(ChangeFileExt(archive, ext));
                text = Replace(text, "Working dir  : '" + RealFolder(t.path()),
                               "Working dir  : '@REALDIR@");
                text = Replace(text, t.path(), "@DIR@");
                text = Replace(text, SOURCE_DIR, "@SRC@");
                text = Replace(text, "Program: " + UpperCase(GetExeFileName()), "Program: @EXE@");
                text = Replace(text, "User:    " + GetUserAtComputer(), "User:    @USER@");
                std::ofstream(std::string(SOURCE_DIR) + "/tests/talvora/" + golden + ext,
                              std::ios::binary)
                    << text;
            }
        }
        EXPECT_EQ(ReadFile(ChangeFileExt(archive, ".log")), Golden(v.golden + std::string(".log")));
        EXPECT_EQ(ReadFile(ChangeFileExt(archive, ".csv")), Golden(v.golden + std::string(".csv")));
        EXPECT_EQ(ReadFile(ChangeFileExt(archive, ".txt")), Golden(v.golden + std::string(".txt")));

        EXPECT_EQ(ui.barStatus.SimpleText, "Processing 'Coastal Patrol.miz' ... done");
        EXPECT_FALSE(ui.locked);
        EXPECT_FALSE(ui.busy);
        EXPECT_EQ(fs::current_path().string() + "/", RealFolder(t.path()));
        EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.beeps, 0);
    }
}

TEST_F(EndToEnd, EveryCorpusArchiveIsAnalysedAndSaved) {
    const std::vector<fs::path> corpus = CorpusArchives();
    if (corpus.empty()) GTEST_SKIP() << CorpusMissing();
    int archives = 0;
    for (const fs::path& archive : corpus) {
        ++archives;
        SCOPED_TRACE(archive.filename().string());
        // Work on a copy: the run writes its work folder and results beside the archive.
        const std::string copy = t.path() + archive.filename().string();
        fs::copy_file(archive, copy);
        dialogs.errors.clear();
        DropFiles(app, {copy});
        SaveResults(app);
        EXPECT_TRUE(dialogs.errors.empty()) << (dialogs.errors.empty() ? "" : dialogs.errors[0]);
        EXPECT_EQ(ui.barStatus.SimpleText.substr(ui.barStatus.SimpleText.size() - 5), " done");
        EXPECT_FALSE(ui.locked);
        EXPECT_FALSE(fs::exists(t.path() + "tmp-overview-7z"));
        EXPECT_TRUE(fs::exists(ChangeFileExt(copy, ".csv")));
        fs::remove(copy);
    }
    EXPECT_GT(archives, 0);
}
