// The abData files that ship with the program: every pair loads cleanly, every airfield
// has a position, and every theatre a corpus mission names has its pair.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "AirbaseFields.h"
#include "AirbaseFixture.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

// The shipped pairs live under data/abData in the source tree.
static const fs::path kAbData = fs::path(SOURCE_DIR) / "data" / "abData";

static std::set<std::string> ShippedTheatres() {
    std::set<std::string> theatres;
    for (const auto& entry : fs::directory_iterator(kAbData)) {
        std::string name = entry.path().filename().string();
        // A theatre is the stem of each .csv not ending in -Coords.csv; its pair is <theatre>.csv
        // and <theatre>-Coords.csv.
        if (entry.path().extension() == ".csv" && !EndsStr("-Coords.csv", name))
            theatres.insert(entry.path().stem().string());
    }
    return theatres;
}

using ShippedData = AirbaseFixture;

TEST_F(ShippedData, EveryPairLoadsAndEveryAirfieldHasCoordinates) {
    const std::set<std::string> theatres = ShippedTheatres();
    ASSERT_GE(theatres.size(), 13u);
    for (const std::string& theatre : theatres) {
        SCOPED_TRACE(theatre);
        // A fresh AirbaseData for each theatre keeps entries from carrying over; the log is
        // shared, so it must stay empty throughout.
        AirbaseData data;
        LoadAirfieldTable(s, data, (kAbData / (theatre + ".csv")).string());
        LoadAirbaseCoordinates(s, data, (kAbData / (theatre + "-Coords.csv")).string());
        // gtest builds the message only when the check fails, so front() is reached only with a
        // non-empty log.
        EXPECT_TRUE(Log().empty()) << Log().front();
        // Each line after the two headers must have become an entry, which rules out rejected rows
        // and duplicate IDs or names.
        EXPECT_EQ(static_cast<int>(data.AirfieldTable.size()), data.airfieldFileLines.Count() - 2);
        EXPECT_EQ(static_cast<int>(data.AirbaseCoordinates.size()),
                  data.coordinatesFileLines.Count() - 2);
        ASSERT_FALSE(data.AirfieldTable.empty());
        for (const auto& [id, name] : data.AirfieldTable) {
            // Airfield names reach the coordinates table through the same padded key that the
            // loader builds.
            auto at = data.AirbaseCoordinates.find(PadAirbaseKey(name));
            ASSERT_NE(at, data.AirbaseCoordinates.end()) << id << " " << name;
            // Its own position names it as the nearest airbase.
            EXPECT_EQ(NearestAirbase(data, at->second), name + " (0.000 km)");
        }
    }
}

// The "mission" entry of an archive, through 7z writing to a pipe.
static std::string ExtractMission(const std::string& archive) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe's write end.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The child drops the read end; only the parent reads.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A copy is needed because argv wants non-const char pointers.
    std::string a = archive;
    char* argv[] = {const_cast<char*>("7z"),      const_cast<char*>("e"),
                    const_cast<char*>("-so"),     a.data(),
                    const_cast<char*>("mission"), nullptr};
    pid_t pid = 0;
    // If the spawn fails, rc is non-zero, the read loop is skipped and an empty string is
    // returned.
    int rc = posix_spawn(&pid, "/usr/bin/7z", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end, or read would never see end of file after the child
    // exits.
    close(fds[1]);
    std::string out;
    char buffer[1 << 16];
    ssize_t got;
    while (rc == 0 && (got = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    // Reaps the child once its output has been read.
    if (rc == 0) waitpid(pid, nullptr, 0);
    return out;
}

TEST(ShippedTheatres, EveryCorpusTheatreHasItsPairNamedAsTheMissionSpellsIt) {
    const std::set<std::string> shipped = ShippedTheatres();
    const std::vector<fs::path> corpus = CorpusArchives();
    // The test is skipped when no corpus archives are present.
    if (corpus.empty()) GTEST_SKIP() << CorpusMissing();
    int missions = 0;
    for (const fs::path& archive : corpus) {
        std::string mission = ExtractMission(archive.string());
        size_t key = mission.find("[\"theatre\"]");
        ASSERT_NE(key, std::string::npos) << archive;
        // 11 is the length of ["theatre"]; the value is the text between the next pair of quotes.
        size_t open = mission.find('"', key + 11);
        size_t close = mission.find('"', open + 1);
        std::string theatre = mission.substr(open + 1, close - open - 1);
        SCOPED_TRACE(archive.filename().string() + ": " + theatre);
        EXPECT_TRUE(shipped.count(theatre));
        // The name must match a shipped stem exactly, with its coordinates file beside it.
        EXPECT_TRUE(fs::exists(kAbData / (theatre + "-Coords.csv")));
        ++missions;
    }
    EXPECT_GT(missions, 0);
}
