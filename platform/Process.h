// Starting a program and waiting for it. The program gets an argument list, never a shell
// command line, and reads its standard input from /dev/null.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ProcessResult {
    bool started = false;  // false: the program is missing or cannot be run (see error)
    bool exited = false;   // it ended on its own; exitCode is valid
    int exitCode = -1;     // 128 + signal when a signal ended it
    int signal = 0;        // the signal that ended it, 0 when none
    std::string error;     // why it did not start
    int errorNumber = 0;   // the system's reason for that (errno), 0 when it gave none
    // Only a program that ran and ended with 0; a killed one never succeeds.
    bool Succeeded() const { return started && exited && exitCode == 0; }
};

// args[0] names the program: a path, or a name looked up on PATH. folder, when not empty,
// is the child's current folder. Waits without a time limit. With output, the child's
// standard output is collected there instead of going to the program's own.
ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& folder = "",
                         std::string* output = nullptr);
// RunProcess in the open folder folderFd: the child starts in that very folder, whatever its
// name leads to meanwhile.
ProcessResult RunProcessAt(const std::vector<std::string>& args, int folderFd,
                           std::string* output = nullptr);

// 0 when program names a file this user may run, else the system's reason (errno): EISDIR
// for a folder, EACCES for a file without execute permission or a device, fifo and the like,
// ENOENT and so on from the path itself. A name without "/" is looked up on PATH as the start
// looks it up.
int ProgramRunError(const std::string& program);

// Runs about every 20 ms while the thread that set it awaits a program, so that a desktop can
// answer other clients meanwhile; an empty hook (the default) leaves the wait a plain wait.
void SetWhileAwaiting(std::function<void()> hook);

// Splits a Windows-style command line into arguments: blanks separate them, double quotes
// group blanks into one argument and are dropped. Nothing else is special.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
