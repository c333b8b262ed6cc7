// Every mission of the corpus is read twice: by the whole scan into the overview CSV, and by
// the Lua interpreter itself (tests/tools/mission_rows.lua), which knows nothing of lines,
// columns or the order of keys. Each row of the CSV must hold what the Lua reading gives:
// category, country, group, unit, unit ID, type, unit name, skill, COM, and the start columns
// of a take-off from a ship or FARP and of an airborne start.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "Dialogs.h"
#include "OutputFixture.h"
#include "ScanMission.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

const char* const kLua = "/usr/bin/lua5.4";
const char* const kRowsTool = SOURCE_DIR "/tests/tools/mission_rows.lua";

// Runs a program without a shell, its standard output and error going to the two files;
// its exit code, -1 when it could not run or did not end normally.
int RunToFiles(const std::vector<std::string>& args, const std::string& out,
               const std::string& err) {
    if (args.empty()) return -1;
    // Made before the fork: the child only opens, duplicates and executes.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0) _exit(127);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What one row must hold, as the Lua reading gives it.
struct Expected {
    std::string coalition, category, country, group, groupName, unit, id, type, name, skill, com,
        start;
};

std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        char c = field[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The tool's lines: "row" and twelve tab-separated fields.
bool ParseExpected(const std::string& text, std::vector<Expected>& rows, std::string& why) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        size_t from = 0;
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            f.push_back(Unescape(line.substr(from, tab - from)));
        f.push_back(Unescape(line.substr(from)));
        if (f.size() != 13 || f[0] != "row") {
            why = "unreadable line of the Lua reading: " + line;
            return false;
        }
        rows.push_back({f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12]});
    }
    return true;
}

// A CSV row with the coalition of its block.
struct Got {
    std::string coalition;
    std::vector<std::string> fields;
};

std::vector<Got> CsvRows(const std::vector<std::string>& csv) {
    std::vector<Got> rows;
    std::string coalition;
    for (size_t i = 0; i < csv.size(); ++i) {
        const std::string& line = csv[i];
        if (line.rfind("Coalition:;'", 0) == 0) {
            coalition = line.substr(12, line.size() > 13 ? line.size() - 13 : 0);
            ++i;  // the column header
            continue;
        }
        if (!coalition.empty()) rows.push_back({coalition, SplitCsv(line)});
    }
    return rows;
}

// A COM text of the CSV holds the expected frequency: two decimals and " MHz", the value
// equal to the reading's within the rounding of the second decimal (a value that lies
// halfway may go either way).
bool SameFrequency(const std::string& got, const std::string& expected) {
    if (expected == "..") return got == "..";
    // Digits, ".", two digits, " MHz", a minus sign allowed in front.
    const std::string_view unit = " MHz";
    if (!got.ends_with(unit)) return false;
    const size_t from = !got.empty() && got[0] == '-' ? 1 : 0;
    const std::string number = got.substr(from, got.size() - unit.size() - from);
    if (number.size() < 4) return false;
    for (size_t i = 0; i < number.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(number[i]));
        if (i == number.size() - 3 ? number[i] != '.' : !digit) return false;
    }
    const double value = std::strtod(expected.c_str(), nullptr);
    return std::fabs(std::strtod(got.c_str(), nullptr) - value) <= 0.005 + 1e-4;
}

// The reading's COM as a failure message shows it.
std::string Megahertz(const std::string& com) {
    if (com == "..") return "'..'";
    char text[64];
    std::snprintf(text, sizeof text, "%.6g MHz", std::strtod(com.c_str(), nullptr));
    return text;
}

// "g3/5" and "u1/4" without their position: the letter and the count, "g/5" and "u/4".
std::string Count(const std::string& column) {
    const size_t slash = column.find('/');
    if (column.empty() || slash == std::string::npos) return column;
    return column.substr(0, 1) + column.substr(slash);
}

std::string Key(const std::string& coalition, const std::string& category, const std::string& id,
                int occurrence) {
    return coalition + " " + category + " " + id + " #" + std::to_string(occurrence);
}

// The starts the reading checks: take-offs from ships and FARPs, and airborne starts.
struct StartsChecked {
    int links = 0;
    int airborne = 0;
};

// An airborne start names the nearest airbase, "name (d.ddd km)", or "**" without one.
bool NamesNearestAirbase(const std::string& name) {
    return name == "**" || (name.size() > 6 && name.ends_with(" km)"));
}

// The differences between the CSV rows and the reading, one line each.
std::vector<std::string> Compare(const std::vector<Expected>& expected, const std::vector<Got>& got,
                                 StartsChecked& startsChecked) {
    std::vector<std::string> out;
    std::map<std::string, const Expected*> byKey;
    std::map<std::string, int> seen;
    for (const Expected& e : expected) {
        std::string k =
            Key(e.coalition, e.category, e.id, seen[Key(e.coalition, e.category, e.id, 0)]++);
        byKey[k] = &e;
    }
    seen.clear();
    for (const Got& g : got) {
        const std::vector<std::string>& f = g.fields;
        if (f.size() != 26) {
            out.push_back(g.coalition + ": a row of " + std::to_string(f.size()) + " fields");
            continue;
        }
        std::string k = Key(g.coalition, f[2], f[14], seen[Key(g.coalition, f[2], f[14], 0)]++);
        auto it = byKey.find(k);
        if (it == byKey.end()) {
            out.push_back(g.coalition + " " + f[2] + " unit " + f[14] + " (group '" + f[4] +
                          "'): a row the mission does not hold");
            continue;
        }
        const Expected& e = *it->second;
        byKey.erase(it);
        const std::string where =
            e.coalition + " " + e.category + " unit " + e.id + " (group '" + e.groupName + "')";
        auto check = [&](const char* column, const std::string& want, const std::string& have) {
            if (want != have)
                out.push_back(where + ": " + column + ": expected '" + want + "', got '" + have +
                              "'");
        };
        check("Country", e.country, f[1]);
        // The Lua reading numbers entries by their keys, the CSV by their place in the text,
        // and the two orders may differ: only the counts of "g m/n" and "u j/u" are compared.
        check("Group (count)", Count(e.group), Count(f[3]));
        check("group Name", e.groupName, f[4]);
        check("Unit (count)", Count(e.unit), Count(f[13]));
        check("Type", e.type, f[15]);
        check("Name", e.name, f[18]);
        check("Skill", e.skill, f[21]);
        if (!SameFrequency(f[22], e.com))
            out.push_back(where + ": COM: expected " + Megahertz(e.com) + ", got '" + f[22] + "'");
        const std::string start = f[7] + ";" + f[8] + ";" + f[9];
        if (e.start.ends_with(";*")) {
            ++startsChecked.airborne;
            const std::string head = e.start.substr(0, e.start.size() - 1);
            if (!start.starts_with(head) || !NamesNearestAirbase(start.substr(head.size())))
                out.push_back(where + ": Start;AFB;Airbase: expected '" + e.start +
                              "' with the nearest airbase, got '" + start + "'");
        } else if (!e.start.empty()) {
            ++startsChecked.links;
            check("Start;AFB;Airbase", e.start, start);
        }
    }
    for (const auto& [k, e] : byKey)
        out.push_back(e->coalition + " " + e->category + " unit " + e->id + " (group '" +
                      e->groupName + "'): no row in the CSV");
    return out;
}

class MissionRowsTest : public WholeScanTest {
  protected:
    // The CSV of a whole scan with every field filled on every row.
    std::vector<std::string> Scan(const fs::path& archive, const fs::path& folder) {
        ScanExtracted(archive, folder, true, true);
        return Csv();
    }
};

TEST_F(MissionRowsTest, EveryCsvRowHoldsWhatTheLuaReadingOfTheMissionGives) {
    const std::vector<fs::path> archives = CorpusArchives();
    if (archives.empty()) GTEST_SKIP() << CorpusMissing();
    if (access(kLua, X_OK) != 0) {
        const char* required = std::getenv("REQUIRE_CORPUS");
        if (required && std::string(required) == "1")
            ADD_FAILURE() << kLua << " is missing; scripts/setup.sh installs it";
        GTEST_SKIP() << kLua << " is missing; scripts/setup.sh installs it";
    }
    // Numbers read back from the CSV with ".", whatever the locale says.
    DecimalSeparatorGuard point('.');
    TempDir temp;
    int compared = 0;
    StartsChecked startsChecked;

    for (const fs::path& archive : archives) {
        SCOPED_TRACE(archive.filename().string());
        const fs::path folder = fs::path(temp.path) / archive.stem();
        fs::create_directories(folder);
        ASSERT_EQ(RunProgram({"/usr/bin/7z", "e", "-y", "-o" + folder.string(), archive.string(),
                              "mission", "l10n/DEFAULT/dictionary"}),
                  0);

        std::vector<std::string> args = {kLua, kRowsTool, (folder / "mission").string()};
        if (fs::exists(folder / "dictionary")) args.push_back((folder / "dictionary").string());
        const std::string out = (folder / "rows.txt").string();
        const std::string err = (folder / "rows.err").string();
        ASSERT_EQ(RunToFiles(args, out, err), 0) << ReadFile(err);
        std::vector<Expected> expected;
        std::string why;
        ASSERT_TRUE(ParseExpected(ReadFile(out), expected, why)) << why;

        const std::vector<Got> got = CsvRows(Scan(archive, folder));
        if (!IsMissionHeader(s.missionLines.Count() > 0 ? s.missionLines[0] : "")) {
            // A file whose first line is not the mission header is refused whole.
            EXPECT_TRUE(got.empty());
            continue;
        }
        compared += static_cast<int>(got.size());
        const std::vector<std::string> differences = Compare(expected, got, startsChecked);
        if (differences.empty()) continue;
        std::string report;
        const size_t shown = std::min<size_t>(differences.size(), 60);
        for (size_t i = 0; i < shown; ++i)
            report += "\n  " + differences[i];
        if (shown < differences.size())
            report += "\n  ... and " + std::to_string(differences.size() - shown) + " more";
        ADD_FAILURE() << archive.filename().string() << ": " << differences.size()
                      << " difference(s) from the Lua reading:" << report;
    }
    // The reading must have met rows, take-offs from ships and FARPs and airborne starts
    // among them.
    EXPECT_GT(compared, 0);
    EXPECT_GT(startsChecked.links, 0);
    EXPECT_GT(startsChecked.airborne, 0);
}

}  // namespace
