// The fuzz targets' work folder: new and private, written and removed without following a
// link, whatever another user made first at the names a target could be expected to take.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TestSupport.h"

namespace {

// The names the targets write their inputs to.
const char* const kInputs[] = {"settings.ini", "lines.txt", "program", "Fuzz.csv"};

// The user's own file and folder, which nothing of a target's may reach.
struct UsersOwn {
    TempDir mine;
    std::string file, folder;
    UsersOwn() {
        file = mine.Write("kept.ini", "[MAIN]\nTop=12\n");
        mine.Write("kept/work.txt", "the user's work\n");
        folder = mine / "kept";
    }
    // The file's bytes, then the folder's names with their bytes.
    std::vector<std::string> State() const {
        std::vector<std::string> state = FolderListing(folder);
        state.insert(state.begin(), ReadFile(file));
        return state;
    }
};

// The entries of a folder, each as name, kind and, for a link, where it leads; sorted.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> entries;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (it->is_symlink(ec))
            entry += " -> " + std::filesystem::read_symlink(it->path(), ec).string();
        else if (it->is_directory(ec))
            entry += "/ {" + testing::PrintToString(Entries(it->path().string())) + "}";
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A fuzz target's use of its work folder, run in a child with tmpdir as TMPDIR (unset when
// empty): it writes each input twice and leaves links to the user's file and folder in the
// folder, one of them in a folder of its own, then ends as a target does, through exit.
// Before the child starts, plant(its process id) runs. Gives the work folder the child
// reported and whether it ended with every check passed.
struct TargetRun {
    std::string folder;
    bool passed = false;
};
TargetRun RunTarget(const std::string& tmpdir, const UsersOwn& own,
                    const std::function<void(pid_t)>& plant) {
    int go[2], report[2];
    if (pipe(go) != 0 || pipe(report) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(go[1]);
        close(report[0]);
        char started;
        if (read(go[0], &started, 1) != 1) _exit(2);
        if (tmpdir.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", tmpdir.c_str(), 1);
        const std::string& folder = FuzzWorkFolder();
        (void)!write(report[1], folder.data(), folder.size());
        close(report[1]);
        const std::string base = (tmpdir.empty() ? "/tmp" : tmpdir) + "/fuzz-work-";
        struct stat st;
        bool ok = folder.starts_with(base) && folder.ends_with("/") &&
                  lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                  st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
        // Each step is taken whatever the checks before it found, as a target would.
        // A link at an input's name is replaced, never written through.
        ok = symlink(own.file.c_str(), (folder + kInputs[0]).c_str()) == 0 && ok;
        for (const char* name : kInputs) {
            const std::string input = std::string("the input of ") + name;
            ok = WriteWorkFile(name, input + ", a longer first one") == folder + name && ok;
            ok = WriteWorkFile(name, input) == folder + name && ReadFile(folder + name) == input &&
                 ok;
        }
        ok = mkdir((folder + "left").c_str(), 0700) == 0 && ok;
        ok = symlink(own.folder.c_str(), (folder + "left/folder").c_str()) == 0 && ok;
        ok = symlink(own.folder.c_str(), (folder + "folder").c_str()) == 0 && ok;
        std::exit(ok ? 0 : 1);  // as a target ends: the exit handler removes the folder
    }
    close(go[0]);
    close(report[1]);
    if (child > 0) plant(child);
    TargetRun run;
    if (child > 0 && write(go[1], "g", 1) == 1) {
        char buffer[4096];
        ssize_t got;
        while ((got = read(report[0], buffer, sizeof buffer)) > 0)
            run.folder.append(buffer, static_cast<size_t>(got));
    }
    close(go[1]);
    close(report[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child)
        run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

bool Gone(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

// In a TMPDIR anyone may write, as /tmp, another user makes first what stands at the name of
// the next target's work folder as the targets once named it, fuzz-work-<process id>: the
// target works in a new folder of its own, removes it, and leaves the user's file and folder,
// and what the other user made, as they were. As root, the other user is nobody.
TEST(FuzzWorkFolder, WhatAnotherUserMadeFirstIsLeftAlone) {
    struct Case {
        const char* what;
        // Makes it at name in the open folder at; true when made.
        std::function<bool(int at, const std::string& name, const UsersOwn& own)> make;
    };
    const Case cases[] = {
        {"a folder open to all, holding a link named like each input to the user's file",
         [](int at, const std::string& name, const UsersOwn& own) {
             if (mkdirat(at, name.c_str(), 0777) != 0 || fchmodat(at, name.c_str(), 0777, 0) != 0)
                 return false;
             for (const char* input : kInputs)
                 if (symlinkat(own.file.c_str(), at, (name + "/" + input).c_str()) != 0)
                     return false;
             return true;
         }},
        {"a link to the user's folder",
         [](int at, const std::string& name, const UsersOwn& own) {
             return symlinkat(own.folder.c_str(), at, name.c_str()) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UsersOwn own;
        const std::vector<std::string> before = own.State();
        TempDir shared;
        ASSERT_EQ(chmod(shared.path.c_str(), 01777), 0);
        std::string planted;
        bool made = false;
        std::vector<std::string> madeThere;
        const TargetRun run = RunTarget(shared.path, own, [&](pid_t target) {
            planted = "fuzz-work-" + std::to_string(target);
            made = InHeldFolder(shared.path, geteuid() == 0,
                                [&](int at) { return c.make(at, planted, own); });
            madeThere = Entries(shared.path);
        });
        ASSERT_TRUE(made);
        ASSERT_EQ(madeThere.size(), 1u);
        EXPECT_TRUE(run.passed) << run.folder;
        EXPECT_NE(run.folder, shared / planted + "/");
        EXPECT_TRUE(Gone(run.folder)) << run.folder;
        EXPECT_EQ(own.State(), before);
        EXPECT_EQ(Entries(shared.path), madeThere);
    }
}

// Without TMPDIR the folder is a new one of the target's own in /tmp, and goes at the end.
TEST(FuzzWorkFolder, WithoutTmpdirIsNewInTmp) {
    const UsersOwn own;
    const std::vector<std::string> before = own.State();
    const TargetRun run = RunTarget("", own, [](pid_t) {});
    EXPECT_TRUE(run.passed) << run.folder;
    EXPECT_TRUE(Gone(run.folder)) << run.folder;
    EXPECT_EQ(own.State(), before);
}
