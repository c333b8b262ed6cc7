// Every corpus archive rewritten for night with all modules, checked from the archives
// alone: the new mission differs from the old exactly in the lines the change log lists,
// the other entries stay, and a second night run changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "CapturedDialogs.h"
#include "FileUtils.h"
#include "MainNVG.h"
#include "MissionText.h"
#include "SevenZip.h"
#include "SysUtils.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Every file below folder, by relative path.
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out[fs::relative(e.path(), folder).string()] = ReadFile(e.path().string());
    return out;
}

std::string Unpack(const std::string& archive, const std::string& folder) {
    ForceDirectories(folder);
    SevenZipRun run = RunSevenZipIn("/usr/bin/7z", {"x", "-y", "--", archive}, folder);
    EXPECT_TRUE(run.started && run.exitKnown && run.exitCode == 0) << archive;
    return IncludeTrailingPathDelimiter(folder);
}

}  // namespace

TEST(Corpus, NightRewriteChangesExactlyTheLoggedLines) {
    const std::vector<fs::path> archives = CorpusArchives();
    if (archives.empty()) GTEST_SKIP() << CorpusMissing();

    const std::string dir = MakeTempFolder(testing::TempDir() + "nvg_corpus_");
    CapturedDialogs dialogs;

    const std::regex changeLine(R"(^ *\d+ - Line +(\d+): .{15} <.*> changed to <(.*)>$)");
    int changedArchives = 0;
    for (const fs::path& path : archives) {
        const std::string original = path.string();
        SCOPED_TRACE(original);
        const std::string name = ExtractFileName(original);
        const std::string copy = dir + name;  // never touch the corpus itself
        CopyFile(original, copy, false);
        chmod(copy.c_str(), 0644);

        TfrmMainNVG w;
        w.iniFile = dir + "quenwick.ini";
        w.sevenZipExe = "/usr/bin/7z";
        w.chkEnableNVG.SetChecked(true);
        for (TCheckBox* box : w.modules)
            box->SetChecked(true);
        dialogs.messages.clear();
        WMDropFiles(w, {copy});
        EXPECT_FALSE(fs::exists(dir + "tmp-nvg-7z"));

        // What the change log says: line number (1-based) to the new line's text.
        std::map<int, std::string> logged;
        int total = -1;
        for (int i = 0; i < w.lstChanges.Items().Count(); ++i) {
            std::string line(w.lstChanges.Items()[i]);
            std::smatch m;
            if (std::regex_match(line, m, changeLine)) logged[std::stoi(m[1])] = m[2];
            if (StartsStr("Totally ", line)) total = std::stoi(line.substr(8));
        }

        const std::string before = Unpack(original, dir + "before-" + name);
        const std::string after = Unpack(copy, dir + "after-" + name);
        MissionText oldMission = LoadMissionText(before + "mission");
        MissionText newMission = LoadMissionText(after + "mission");
        ASSERT_EQ(oldMission.Count(), newMission.Count());
        std::vector<LineChange> differing;
        for (int i = 0; i < oldMission.Count(); ++i)
            if (oldMission.Strings(i) != newMission.Strings(i))
                differing.push_back({i, std::string(newMission.Strings(i))});
        ASSERT_EQ(differing.size(), logged.size());
        for (const LineChange& c : differing) {
            ASSERT_TRUE(logged.count(c.index + 1)) << "line " << c.index + 1;
            EXPECT_EQ(logged[c.index + 1], Trim(c.text));
        }
        // Every other byte of the mission, line ends and all, is as it was.
        EXPECT_EQ(RewrittenBytes(oldMission, differing), newMission.bytes);
        // So is every other entry.
        auto oldFiles = Files(before), newFiles = Files(after);
        oldFiles.erase("mission");
        newFiles.erase("mission");
        EXPECT_TRUE(oldFiles == newFiles);

        if (logged.empty()) {
            EXPECT_EQ(ReadFile(copy), ReadFile(original));
        } else {
            ++changedArchives;
            EXPECT_GE(total, static_cast<int>(logged.size()));
        }
        if (oldMission.Count() == 0 || !StartsStr("mission = ", oldMission.Strings(0)))
            EXPECT_EQ(dialogs.messages.size(), 1u);
        else
            EXPECT_NE(total, -1);

        // A second night run finds nothing more to do and leaves the archive alone.
        const std::string first = ReadFile(copy);
        btnRepeatClick(w);
        if (total != -1) {
            bool none = false;
            for (int i = 0; i < w.lstChanges.Items().Count(); ++i)
                none = none || w.lstChanges.Items()[i] == "Totally 0 changes made.";
            EXPECT_TRUE(none);
        }
        EXPECT_EQ(ReadFile(copy), first);
    }
    EXPECT_GE(changedArchives, 1);
    DeleteDirectoryTree(dir);
}
