// The process runner: argument lists without a shell, exit codes, signals, missing
// programs, names that a shell would have taken apart, and the hook that runs while a program
// is awaited.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FileUtils.h"
#include "Process.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

TEST(Process, ExitCodesAndSignals) {
    struct Case {
        std::string script;
        bool started, exited;
        int exitCode, signal;
        bool success;
    } cases[] = {
        {"exit 0", true, true, 0, 0, true},
        {"exit 2", true, true, 2, 0, false},
        {"exit 255", true, true, 255, 0, false},
        {"kill -TERM $$", true, false, 128 + SIGTERM, SIGTERM, false},
        {"kill -KILL $$", true, false, 128 + SIGKILL, SIGKILL, false},
    };
    for (const Case& c : cases) {
        ProcessResult r = RunProcess({"/bin/sh", "-c", c.script});
        EXPECT_EQ(r.started, c.started) << c.script;
        EXPECT_EQ(r.exited, c.exited) << c.script;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.script;
        EXPECT_EQ(r.signal, c.signal) << c.script;
        EXPECT_EQ(r.Succeeded(), c.success) << c.script;
    }
}

TEST(Process, MissingProgramsAreReported) {
    TempDir tmp;
    // A name looked up on PATH is missing only where every folder on PATH may be searched: a
    // folder the user may not search there makes the start fail with EACCES instead.
    fs::create_directory(tmp / "empty");
    EnvironmentVariable path("PATH", tmp / "empty");
    std::string notExecutable = tmp.path + "/plain.txt";
    std::ofstream(notExecutable) << "echo hi\n";
    struct Case {
        std::string name;
        int reason;
    } cases[] = {
        {"/no/such/program", ENOENT},
        {"no-such-program-anywhere", ENOENT},
        {"", ENOENT},
        {notExecutable, EACCES},
        {tmp.path, EACCES},
    };
    for (const Case& c : cases) {
        ProcessResult r = RunProcess({c.name, "x"});
        EXPECT_FALSE(r.started) << c.name;
        EXPECT_FALSE(r.Succeeded()) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
        EXPECT_EQ(r.errorNumber, c.reason) << c.name;
    }
    EXPECT_FALSE(RunProcess({}).started);
    EXPECT_EQ(RunProcess({"/bin/true"}).errorNumber, 0);
}

// The check before any start meets what the start itself meets, for paths and for names
// looked up on PATH; only a folder gets its own, clearer reason.
TEST(Process, ProgramRunErrorTellsWhatTheStartMeets) {
    TempDir tmp;
    const std::string runnable = "#!/bin/sh\nexit 0\n";
    auto make = [&](const std::string& name, const std::string& text, mode_t mode) {
        const std::string path = tmp.Write(name, text);
        chmod(path.c_str(), mode);
        return path;
    };
    const std::string run = make("run.sh", runnable, 0755);
    const std::string plain = make("plain", runnable, 0644);
    fs::create_directories(tmp / "folder");
    fs::create_symlink(tmp / "missing", tmp / "dangling");
    fs::create_symlink(run, tmp / "linked");
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0755), 0);
    make("a/tool", runnable, 0644);
    make("b/tool", runnable, 0755);
    make("a/onlyplain", runnable, 0644);
    fs::create_directories(tmp / "a/adir");
    EnvironmentVariable path("PATH", tmp / "a" + ":" + tmp / "b");
    struct Case {
        std::string program;
        int check, start;  // the reasons, 0 for none
    } cases[] = {
        {run, 0, 0},
        {tmp / "linked", 0, 0},
        {tmp / "missing", ENOENT, ENOENT},
        {tmp / "dangling", ENOENT, ENOENT},
        {tmp / "folder", EISDIR, EACCES},
        {tmp / "folder/", EISDIR, EACCES},
        {plain, EACCES, EACCES},
        {plain + "/7z", ENOTDIR, ENOTDIR},
        {tmp / "fifo", EACCES, EACCES},
        {"tool", 0, 0},  // the one that may be run, after one that may not
        {"onlyplain", EACCES, EACCES},
        {"nowhere", ENOENT, ENOENT},
        {"adir", EISDIR, EACCES},
        {"", ENOENT, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(ProgramRunError(c.program), c.check);
        const ProcessResult r = RunProcess({c.program});
        EXPECT_EQ(r.started, c.start == 0);
        EXPECT_EQ(r.errorNumber, c.start);
    }
}

TEST(Process, ArgumentsReachTheProgramUnchanged) {
    TempDir tmp;
    // Names a shell would split, quote or read as options; touch needs "--" for the dash.
    std::vector<std::string> names = {"with blank.miz",    "quote\"d.miz",   "single'q.miz",
                                      "-leading-dash.miz", "$HOME;rm -rf x", "*.miz"};
    std::vector<std::string> args = {"touch", "--"};
    args.insert(args.end(), names.begin(), names.end());
    ProcessResult r = RunProcess(args, tmp.path);
    ASSERT_TRUE(r.Succeeded()) << r.error;
    for (const std::string& n : names)
        EXPECT_TRUE(FileExists(tmp.path + "/" + n)) << n;

    // A program whose own name has blanks, quotes and a leading dash.
    std::string odd = tmp.path + "/-odd \"prog\" 'x'";
    CopyFile("/bin/true", odd, false);
    chmod(odd.c_str(), 0755);
    EXPECT_TRUE(RunProcess({odd}).Succeeded());
}

TEST(Process, StandardInputIsEmptyAndTheFolderIsTheChilds) {
    // read fails at once on /dev/null; a terminal or pipe would block or deliver data.
    EXPECT_TRUE(
        RunProcess({"/bin/sh", "-c", "if read x; then exit 1; else exit 0; fi"}).Succeeded());
    TempDir tmp;
    EXPECT_TRUE(RunProcess({"/bin/sh", "-c", "touch here"}, tmp.path).Succeeded());
    EXPECT_TRUE(FileExists(tmp.path + "/here"));
    EXPECT_FALSE(RunProcess({"/bin/true"}, tmp.path + "/missing").Succeeded());
}

TEST(Process, OutputIsCollectedWhole) {
    std::string out = "left over";
    ProcessResult r =
        RunProcess({"/bin/sh", "-c", "printf 'Path = a\\nPath = b'; echo noise >&2"}, "", &out);
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(out, "Path = a\nPath = b");
    // More than a pipe holds: the child is read while it writes, so it can end.
    r = RunProcess({"/bin/sh", "-c", "head -c 300000 /dev/zero; exit 3"}, "", &out);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(out.size(), 300000u);
    EXPECT_FALSE(RunProcess({"/no/such/program"}, "", &out).started);
    EXPECT_EQ(out, "");
}

// The hook runs while the thread that set it awaits a program, with or without its output,
// and the result is the program's; another thread's wait does not run it.
TEST(Process, HookRunsWhileItsThreadAwaits) {
    std::atomic<int> calls{0};
    SetWhileAwaiting([&] { ++calls; });
    std::string output;
    const ProcessResult quiet = RunProcess({"sh", "-c", "sleep 0.3; exit 3"});
    const int duringQuiet = calls.exchange(0);
    const ProcessResult talking = RunProcess({"sh", "-c", "sleep 0.3; echo done"}, "", &output);
    const int duringOutput = calls.exchange(0);
    ProcessResult elsewhere;
    std::thread([&] { elsewhere = RunProcess({"sh", "-c", "sleep 0.2"}); }).join();
    const int duringOther = calls.exchange(0);
    SetWhileAwaiting(nullptr);
    RunProcess({"sh", "-c", "sleep 0.1"});
    EXPECT_EQ(quiet.exitCode, 3);
    EXPECT_TRUE(talking.Succeeded());
    EXPECT_EQ(output, "done\n");
    EXPECT_TRUE(elsewhere.Succeeded());
    EXPECT_GE(duringQuiet, 5);
    EXPECT_GE(duringOutput, 5);
    EXPECT_EQ(duringOther, 0);
    EXPECT_EQ(calls, 0);
}

TEST(Process, SplitCommandLine) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"\"/usr/bin/7z\" e \"my mission.miz\" -y", {"/usr/bin/7z", "e", "my mission.miz", "-y"}},
        {" e \"a.miz\" -y", {"e", "a.miz", "-y"}},  // no program found: the arguments alone
        {"\"\" x", {"", "x"}},
        {"a  b\t\"c d\"e", {"a", "b", "c de"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}
