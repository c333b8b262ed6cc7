// Every real mission of the corpus is unpacked with 7-Zip and scanned whole: the scan must
// finish and count exactly the units the mission holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ScanFixture.h"
#include "ScanMission.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs 7-Zip without a shell; true when it exits with 0.
bool Extract(const fs::path& archive, const fs::path& folder) {
    return RunProgram({"/usr/bin/7z", "e", "-y", "-o" + folder.string(), archive.string(),
                       "mission", "l10n/DEFAULT/dictionary"}) == 0;
}

size_t Indent(std::string_view line) {
    size_t n = line.find_first_not_of(" \t");
    return n == std::string_view::npos ? line.size() : n;
}

// Units counted without the parsers: the numbered entry headers of every units table inside
// the coalition table, at the indentation of the table's first entry.
int CountUnits(const TStringList& lines) {
    if (lines.Empty() || lines[0] != "mission = ") return 0;
    static const std::regex header(R"([ \t]*\[\d+\] = )");
    int i = 0;
    const int n = lines.Count();
    while (i < n && lines[i].find("[\"coalition\"] = ") == std::string_view::npos)
        ++i;
    int units = 0;
    for (; i < n && lines[i].find("}, -- end of [\"coalition\"]") == std::string_view::npos; ++i) {
        std::string_view line = lines[i];
        if (line.substr(Indent(line)) != "[\"units\"] = ") continue;
        const size_t tableIndent = Indent(line);
        const size_t entryIndent = Indent(lines[i + 2]);
        for (i += 2; i < n; ++i) {
            std::string_view l = lines[i];
            if (Indent(l) == tableIndent && l.find("}, -- end of [\"units\"]") != l.npos) break;
            if (Indent(l) == entryIndent && std::regex_match(l.begin(), l.end(), header)) ++units;
        }
    }
    return units;
}

class CorpusScanTest : public ::testing::Test {
  protected:
    TempDir temp{"/tmp/parsers-corpus-"};
    fs::path work{temp.path};

    // Unpacks the archive into a folder of its own and loads its mission and dictionary.
    bool Load(const fs::path& archive, ScanFixture& f) {
        const fs::path folder = work / archive.stem();
        fs::create_directories(folder);
        if (!Extract(archive, folder)) return false;
        f.s.missionLines.LoadFromFile((folder / "mission").string());
        if (fs::exists(folder / "dictionary"))
            f.s.dictLines.LoadFromFile((folder / "dictionary").string());
        return true;
    }
};

TEST_F(CorpusScanTest, EveryMissionScansWithAllItsUnits) {
    const std::vector<fs::path> archives = CorpusArchives();
    if (archives.empty()) GTEST_SKIP() << CorpusMissing();
    int allUnits = 0;

    for (const fs::path& archive : archives) {
        SCOPED_TRACE(archive.filename().string());
        // The whole log with the walk's trace, and the shipped airbase files.
        ScanFixture f;
        f.chkReduceSpam.SetChecked(false);
        f.chkAirbaseInfo.SetChecked(true);
        f.s.verboseTrace = true;
        f.s.abDataFolder.clear();
        ASSERT_TRUE(Load(archive, f));
        const int expected = CountUnits(f.s.missionLines);
        allUnits += expected;

        ASSERT_NO_THROW(ScanMission(f.s, f.ab));

        const TStringList& log = f.lstAnalysis.Items();
        ASSERT_GE(log.Count(), 4);
        EXPECT_EQ(log[log.Count() - 3], "Done!");
        EXPECT_EQ(f.s.totalUnits, expected);
        if (expected > 0) {
            EXPECT_GT(f.s.csvLines.Count(), 2);
        }
    }
    // The count itself must see the corpus's units.
    EXPECT_GT(allUnits, 1000);
}

// The key line of the first plane group's route and the route's end line, as 0-based
// indexes; -1 for a mission without plane groups.
struct PlaneRoute {
    int key = -1;
    int end = -1;
};

PlaneRoute FirstPlaneRoute(const TStringList& lines) {
    const int n = lines.Count();
    int i = 0;
    while (i < n && lines[i].find("[\"coalition\"] = ") == std::string_view::npos)
        ++i;
    while (i < n && (Trim(lines[i]) != "[\"plane\"] =" || Trim(lines[i + 1]) != "{"))
        ++i;
    while (i < n && Trim(lines[i]) != "[\"route\"] =")
        ++i;
    if (i >= n) return {};
    const size_t indent = Indent(lines[i]);
    for (int e = i + 1; e < n; ++e)
        if (Indent(lines[e]) == indent && Trim(lines[e]) == "}, -- end of [\"route\"]")
            return {i, e};
    return {};
}

// A real mission whose first plane group lost its route's end line: Lua refuses it, so the
// scan stops with the error that names the route's key line, and no "Done!" follows.
TEST_F(CorpusScanTest, PlaneRouteWithoutItsEndLineStopsTheScan) {
    const std::vector<fs::path> archives = CorpusArchives();
    if (archives.empty()) GTEST_SKIP() << CorpusMissing();
    int damaged = 0;
    for (const fs::path& archive : archives) {
        SCOPED_TRACE(archive.filename().string());
        ScanFixture f;  // with "Reduce log output" on
        f.s.abDataFolder.clear();
        ASSERT_TRUE(Load(archive, f));
        const PlaneRoute route = FirstPlaneRoute(f.s.missionLines);
        if (route.key < 0) continue;
        ++damaged;
        f.s.missionLines.Delete(route.end);
        try {
            ScanMission(f.s, f.ab);
            ADD_FAILURE() << "no error";
        } catch (const EScanError& e) {
            EXPECT_EQ(e.Message(), "Mission line " + std::to_string(route.key + 1) +
                                       " \"[\"route\"] =\" could not be read: the route that "
                                       "begins on this line has no end line \"}, -- end of "
                                       "[\"route\"]\"");
        }
        EXPECT_FALSE(f.Logged("Done!"));
        EXPECT_TRUE(f.Csv().empty());
    }
    EXPECT_GT(damaged, 10);
}

}  // namespace
