// The main of every test program. The tests, and the programs they start, run with a home and
// configuration, cache and data folders of their own, made fresh for the run and removed at
// its end: FLTK's preferences, settings, font caches and locks never land in the user's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {

// A test program started by another one (a death test's child, say) shares that one's home.
constexpr const char* kMark = "MISSION_TEST_HOME";

struct TestHome {
    std::string path;  // "" when an enclosing run made it
    pid_t maker = getpid();

    TestHome() {
        std::error_code ec;
        const char* inherited = std::getenv(kMark);
        if (inherited && *inherited && std::filesystem::is_directory(inherited, ec)) return;
        path = MakeTempFolder(
            (std::filesystem::temp_directory_path() / "mission-test-home-").string());
        path.pop_back();
        const std::string config = path + "/.config";
        setenv(kMark, path.c_str(), 1);
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_CACHE_HOME", (path + "/.cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/.local/share").c_str(), 1);
        setenv("XDG_STATE_HOME", (path + "/.local/state").c_str(), 1);
        // The lock folder otherwise follows the home the system records, not $HOME. The lock
        // makes only its own folder, not the ones above it.
        const std::string locks = config + "/mission-tools";
        mkdir(config.c_str(), 0700);
        mkdir(locks.c_str(), 0700);
        setenv("MISSION_TOOLS_LOCK_FOLDER", locks.c_str(), 1);
    }
    ~TestHome() {
        // A forked child that comes back here leaves the home to its parent.
        if (!path.empty() && getpid() == maker) RemoveTempFolder(path);
    }
};

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
