// Every mission of the corpus, unpacked with the real 7z and analysed by the whole scan,
// gives an overview CSV whose rows all have 26 fields, one row per plane, helicopter and
// ship unit, per FARP and per TACAN beacon among the vehicles, numbered without gaps.
#include <filesystem>
#include <map>
#include <optional>
#include <regex>

#include "Dialogs.h"
#include "OutputFixture.h"
#include "ScanMission.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs 7z without a shell; its listing goes to /dev/null.
int Extract(const fs::path& archive, const fs::path& folder) {
    return RunProgram({"7z", "e", archive.string(), "-o" + folder.string(), "-y"});
}

struct Analysis {
    std::vector<std::string> csv;
    std::vector<std::string> log;
    int totalUnits = 0;
};

class EndToEndTest : public WholeScanTest {
  protected:
    std::optional<TempDir> workFolder;  // new for each archive
    fs::path work;

    // A new, empty work folder in place of the last one.
    void FreshWorkFolder() {
        workFolder.emplace((fs::temp_directory_path() / "output-e2e-").string());
        work = workFolder->path;
    }

    Analysis Analyse(const fs::path& archive, bool all) {
        ScanExtracted(archive, work, all, false);
        Analysis a;
        a.csv = Csv();
        a.log = Log();
        a.totalUnits = s.totalUnits;
        return a;
    }
};

// Units per outline category over the whole log.
std::map<std::string, int> OutlineUnits(const std::vector<std::string>& log) {
    static const std::regex outline(
        ">> (airplane|helicopter|ship|static|vehicle) group \\d+ named "
        "'.*' - index \\[-?\\d+\\] - has (\\d+) .*unit\\(s\\)");
    std::map<std::string, int> units;
    std::smatch m;
    for (const std::string& line : log)
        if (std::regex_match(line, m, outline)) units[m[1]] += std::stoi(m[2]);
    return units;
}

int CountLines(const TStringList& lines, const std::vector<std::string>& needles) {
    int n = 0;
    for (int i = 0; i < lines.Count(); ++i)
        for (const std::string& needle : needles)
            if (lines[i].find(needle) != std::string_view::npos) ++n;
    return n;
}

// TACAN beacons placed as vehicle units; one placed as a static gets no row.
int VehicleTacans(const TStringList& lines) {
    static const std::regex category(
        R"re(^\s*\["(plane|helicopter|ship|vehicle|static)"\] = (\{\s*\},)?$)re");
    std::string current;
    std::smatch m;
    int n = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line(lines[i]);
        if (std::regex_match(line, m, category)) current = m[1];
        if (current == "vehicle" &&
            line.find("[\"type\"] = \"TACAN_beacon\",") != std::string::npos)
            ++n;
    }
    return n;
}

TEST_F(EndToEndTest, EveryCorpusMissionGivesAWellFormedCsv) {
    const std::vector<fs::path> archives = CorpusArchives();
    if (archives.empty()) GTEST_SKIP() << CorpusMissing();

    for (const fs::path& archive : archives) {
        SCOPED_TRACE(archive.filename().string());
        FreshWorkFolder();
        ASSERT_EQ(Extract(archive, work), 0);
        ASSERT_TRUE(fs::exists(work / "mission"));

        for (bool all : {true, false}) {
            SCOPED_TRACE(all ? "ShowAll on" : "ShowAll off");
            Analysis a = Analyse(archive, all);
            const bool isMission = s.missionLines.Count() > 0 && s.missionLines[0] == "mission = ";

            std::map<std::string, int> rows;
            int blocks = 0, expected = 0;
            for (size_t i = 0; i < a.csv.size(); ++i) {
                const std::string& line = a.csv[i];
                if (line.rfind("Coalition:;'", 0) == 0) {
                    ++blocks;
                    ASSERT_LT(i + 1, a.csv.size());
                    EXPECT_EQ(SplitCsv(a.csv[++i]).size(), 26u);
                    expected = 1;
                    continue;
                }
                if (blocks == 0) continue;  // head lines and required modules
                auto fields = SplitCsv(line);
                ASSERT_EQ(fields.size(), 26u) << line;
                EXPECT_EQ(fields[0], std::to_string(expected++)) << line;
                if (all) ++rows[fields[2]];
            }
            if (!isMission) {
                EXPECT_EQ(blocks, 0);
                continue;
            }
            EXPECT_GT(blocks, 0);
            if (!all) continue;

            // Every unit the walk counted stands in the outline.
            std::map<std::string, int> units = OutlineUnits(a.log);
            int outlined = 0;
            for (auto& [category, n] : units)
                outlined += n;
            EXPECT_EQ(outlined, a.totalUnits);
            EXPECT_EQ(rows["airplane"], units["airplane"]);
            EXPECT_EQ(rows["helicopter"], units["helicopter"]);
            EXPECT_EQ(rows["ship"], units["ship"]);
            EXPECT_EQ(rows["farp"],
                      CountLines(s.missionLines,
                                 {"[\"type\"] = \"FARP\",", "[\"type\"] = \"SINGLE_HELIPAD\",",
                                  "[\"type\"] = \"Invisible FARP\",",
                                  "[\"type\"] = \"FARP_SINGLE_01\","}));
            EXPECT_EQ(rows["tacan"], VehicleTacans(s.missionLines));
        }
    }
}

}  // namespace
