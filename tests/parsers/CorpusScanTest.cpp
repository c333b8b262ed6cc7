// Every real mission of the corpus is unpacked with 7-Zip and scanned whole: the scan must
// finish and count exactly the units the mission holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "CoalitionWalk.h"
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
    TempDir temp{(fs::temp_directory_path() / "parsers-corpus-").string()};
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

// The end lines of the coalition table, each with the line that opens its block and what the
// block is to the walk ("side", "group"), or "" for a block inside a group or a side that no
// reader of the walk ends on.
struct EndLine {
    int index;
    int begin;
    std::string block;
};

std::vector<EndLine> CoalitionEndLines(const TStringList& lines) {
    const int n = lines.Count();
    int i = 0;
    while (i < n && lines[i].find("[\"coalition\"] = ") == std::string_view::npos)
        ++i;
    // The keys of the open blocks, outermost first, with their opening lines.
    std::vector<std::pair<std::string, int>> open;
    std::vector<EndLine> ends;
    for (; i + 1 < n; ++i) {
        const std::string line = Trim(lines[i]);
        if (line.ends_with("=") && Trim(lines[i + 1]) == "{") {
            open.emplace_back(line.substr(0, line.find(']') + 1), i);
            continue;
        }
        if (!line.starts_with("}, -- end of [") || open.empty()) continue;
        std::vector<std::string> path;
        for (const auto& [key, at] : open)
            path.push_back(key);
        const size_t depth = path.size();
        auto parent = [&](size_t up) { return depth > up ? path[depth - 1 - up] : std::string(); };
        const std::string key = path.back();
        const bool numbered = key.size() > 1 && key[1] != '"';
        const std::string p = parent(1);
        std::string block;
        if (depth == 1)
            block = "coalition table";
        else if (depth == 2)
            block = "side";
        else if (depth == 3 && key == "[\"country\"]")
            block = "country table";
        else if (depth == 4 && numbered)
            block = "country";
        else if (depth == 5 &&
                 (key == "[\"plane\"]" || key == "[\"helicopter\"]" || key == "[\"ship\"]" ||
                  key == "[\"vehicle\"]" || key == "[\"static\"]"))
            block = "category";
        else if (depth == 6 && key == "[\"group\"]")
            block = "group list";
        else if (depth == 7 && numbered)
            block = "group";
        else if (depth == 8 && key == "[\"units\"]")
            block = "units table";
        else if (depth == 9 && numbered && p == "[\"units\"]")
            block = "unit";
        else if (depth == 8 && key == "[\"route\"]" &&
                 (parent(3) == "[\"plane\"]" || parent(3) == "[\"helicopter\"]" ||
                  parent(3) == "[\"ship\"]"))
            block = "route";
        ends.push_back({i, open.back().second, block});
        open.pop_back();
        if (open.empty()) break;
    }
    return ends;
}

// Every unit as the walk placed it: side, country, category, group and unit name.
using PlacedUnit = std::tuple<std::string, std::string, int, std::string, std::string>;

std::vector<PlacedUnit> Units(const ScanRun& run) {
    std::vector<PlacedUnit> units;
    for (const TMizCoalition* side : {&run.blueCoalition, &run.redCoalition, &run.neutralCoalition})
        for (int c = 1; c <= side->GetCountryCount(); ++c) {
            const TMizCountry country = side->CountryAt(c);
            for (int category = catPlane; category <= catStatic; ++category)
                for (int g = 1; g <= country.GetCategoryGroupCount(category); ++g) {
                    const TMizGroup group = country.GroupAt(g, category);
                    for (int u = 1; u <= group.GetUnitCount(); ++u)
                        units.emplace_back(side->GetKey(), country.GetName(), category,
                                           group.GetName(), group.UnitAt(u).GetName());
                }
        }
    return units;
}

// The walk alone over a loaded mission; the units it placed.
std::vector<PlacedUnit> WalkUnits(ScanFixture& f) {
    f.s.SetCursor(0);
    while (!LineContains(kCoalitionOpen, f.s.currentLine))
        f.s.currentLine = f.s.NextLine();
    ScanRun run;
    WalkCoalitions(f.s, f.ab, run);
    return Units(run);
}

// End lines deleted per mission and kind of outer block (all of them where there are fewer).
constexpr size_t kOuterPerKind = 8;

// Deleting one end line of the coalition table never ends "Done!" with a unit missing, added
// or placed under another side, country, category or group than in the intact mission. A
// block the walk reads to its end line stops the scan through its error, naming the line
// where the block began. Per mission and kind of block, end lines spread evenly from the first
// to the last are deleted in turn (up to kOuterPerKind of an outer block, three of a group's
// blocks and of the blocks the walk passes over), so the test stays within a few seconds.
TEST_F(CorpusScanTest, NoEndLineOfTheWalkGoesMissingUnnoticed) {
    const std::vector<fs::path> archives = CorpusArchives();
    if (archives.empty()) GTEST_SKIP() << CorpusMissing();
    std::map<std::string, int> stopped;  // by block, over the corpus
    int unchanged = 0;
    for (const fs::path& archive : archives) {
        SCOPED_TRACE(archive.filename().string());
        ScanFixture intact;
        intact.s.abDataFolder.clear();
        ASSERT_TRUE(Load(archive, intact));
        if (intact.s.missionLines.Empty() || !IsMissionHeader(intact.s.missionLines[0])) continue;
        const TStringList lines = intact.s.missionLines;
        const std::vector<PlacedUnit> units = WalkUnits(intact);

        const std::vector<EndLine> ends = CoalitionEndLines(lines);
        std::map<std::string, std::vector<EndLine>> byBlock;
        for (const EndLine& e : ends)
            byBlock[e.block].push_back(e);
        // Evenly spread over each kind, the first and the last among them.
        std::vector<EndLine> chosen;
        for (const auto& [block, all] : byBlock) {
            const bool outer = block == "coalition table" || block == "side" ||
                               block == "country table" || block == "country" ||
                               block == "category" || block == "group list";
            const size_t take = std::min(all.size(), outer ? kOuterPerKind : size_t{3});
            for (size_t k = 0; k < take; ++k)
                chosen.push_back(all[take == 1 ? 0 : k * (all.size() - 1) / (take - 1)]);
        }

        for (const EndLine& e : chosen) {
            const std::string endLine = Trim(lines[e.index]);
            SCOPED_TRACE("line " + std::to_string(e.index + 1) + " " + endLine + " (" + e.block +
                         ")");
            ScanFixture f;
            f.s.abDataFolder.clear();
            f.s.missionLines = lines;
            f.s.missionLines.Delete(e.index);
            f.s.dictLines = intact.s.dictLines;
            try {
                ScanMission(f.s, f.ab);
            } catch (const EScanError& error) {
                ASSERT_FALSE(e.block.empty()) << error.Message();
                EXPECT_EQ(error.Message(),
                          "Mission line " + std::to_string(e.begin + 1) + " \"" +
                              Trim(lines[e.begin]) + "\" could not be read: the " + e.block +
                              " that begins on this line has no end line \"" + endLine + "\"");
                EXPECT_FALSE(f.Logged("Done!"));
                EXPECT_TRUE(f.Csv().empty());
                ++stopped[e.block];
                continue;
            }
            ++unchanged;
            EXPECT_EQ(WalkUnits(f), units);
        }
    }
    // Each kind of block the walk ends on stopped a scan somewhere in the corpus.
    for (const char* block : {"coalition table", "side", "country table", "country", "category",
                              "group list", "group", "units table", "unit", "route"})
        EXPECT_GT(stopped[block], 0) << block;
    EXPECT_GT(unchanged, 0);
}

}  // namespace
