/*
 * Starts programs and waits for them. RunProcess and RunProcessAt both go through Spawn, which
 * starts the child with posix_spawnp, standard input from /dev/null, an optional current folder
 * given by path or descriptor, and standard output optionally collected through a pipe. The hook
 * stored by SetWhileAwaiting, together with the id of the thread that stored it, runs on that
 * thread every 20 ms while Spawn reads the pipe and while it waits for the child. ProgramRunError
 * predicts whether a program could be started, searching PATH without starting anything.
 */
#include "Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// One hook for the whole process; a thread other than the one that set it waits plainly.
std::function<void()> whileAwaiting;
std::thread::id awaitingThread;

// The hook, when the calling thread set it.
const std::function<void()>* AwaitHook() {
    return whileAwaiting && std::this_thread::get_id() == awaitingThread ? &whileAwaiting : nullptr;
}

// Waits until fd has data or its writer closed it; the hook runs meanwhile.
void AwaitReadable(int fd, const std::function<void()>* hook) {
    // Without a hook the caller's read simply blocks.
    if (!hook) return;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 20);
        // Data or the writer's close (reported as a hangup) ends the wait, and so does a poll
        // error, which the following read then reports; an interrupted poll just retries.
        if (ready > 0 || (ready < 0 && errno != EINTR)) return;
        if (ready == 0) (*hook)();
    }
}

// waitpid without WNOHANG, but with the hook run every 20 ms. Where the kernel hands out a
// descriptor for the child, its end wakes the wait at once.
pid_t AwaitChild(pid_t pid, int* status, const std::function<void()>* hook) {
    if (!hook) return waitpid(pid, status, 0);
    // When the kernel gives no descriptor, ended is -1 and the poll below watches nothing, so each
    // round just sleeps 20 ms.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pid_t w;
    for (;;) {
        w = waitpid(pid, status, WNOHANG);
        // 0 means the child is still running; an error also leaves the loop, and the caller
        // retries on EINTR.
        if (w != 0) break;
        (*hook)();
        pollfd p{ended, POLLIN, 0};
        poll(&p, ended >= 0 ? 1 : 0, 20);
    }
    if (ended >= 0) close(ended);
    return w;
}

ProcessResult Spawn(const std::vector<std::string>& args, const std::string& folder, int folderFd,
                    std::string* output) {
    ProcessResult result;
    // Fails with started false before anything is set up.
    if (args.empty() || args[0].empty()) {
        result.error = "No program named";
        result.errorNumber = ENOENT;
        return result;
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A descriptor wins over a folder name when both are given.
    if (folderFd >= 0)
        posix_spawn_file_actions_addfchdir_np(&actions, folderFd);
    else if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    int pipeEnds[2] = {-1, -1};
    if (output) {
        output->clear();
        // O_CLOEXEC keeps both pipe ends out of the child except as the dup2 copy on its standard
        // output.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            result.errorNumber = errno;
            result.error = std::string("Cannot make a pipe: ") + std::strerror(errno);
            return result;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    }

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        // The parent must drop its write end, or read would never see the end of the data.
        close(pipeEnds[1]);
        // Read to the end before waiting: a child whose output fills the pipe would never end.
        char buf[1 << 16];
        // Nothing is read when the start failed, but the pipe is still closed below. A read error
        // other than EINTR stops reading and keeps what came so far.
        for (ssize_t got; rc == 0 && (AwaitReadable(pipeEnds[0], AwaitHook()),
                                      got = read(pipeEnds[0], buf, sizeof buf)) != 0;) {
            if (got > 0)
                output->append(buf, static_cast<size_t>(got));
            else if (errno != EINTR)
                break;
        }
        close(pipeEnds[0]);
    }
    if (rc != 0) {
        // posix_spawnp returns its error number instead of setting errno.
        result.errorNumber = rc;
        result.error = "Cannot start '" + args[0] + "': " + std::strerror(rc);
        return result;
    }
    int status = 0;
    pid_t w;
    do {
        w = AwaitChild(pid, &status, AwaitHook());
    } while (w < 0 && errno == EINTR);
    if (w < 0) {
        result.errorNumber = errno;
        result.error = std::string("Cannot wait for the program: ") + std::strerror(errno);
        // The child did start, but neither exited nor exitCode is set.
        result.started = true;
        return result;
    }
    result.started = true;
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
        // A child killed by SIGKILL (9) gets exit code 137.
        result.exitCode = 128 + result.signal;
    }
    return result;
}

}  // namespace

int ProgramRunError(const std::string& program) {
    auto fileError = [](const std::string& path) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0) return errno;
        if (S_ISDIR(st.st_mode)) return EISDIR;
        if (!S_ISREG(st.st_mode)) return EACCES;  // as the start itself answers
        // AT_EACCESS checks with the effective user and group, as the start does.
        return faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0 ? 0 : errno;
    };
    if (program.empty()) return ENOENT;
    // Any "/" in the name makes it a path that is checked as it stands, not searched.
    if (program.find('/') != std::string::npos) return fileError(program);
    // As posix_spawnp searches: an empty entry is the current folder; a name found but not
    // runnable is passed over, and its reason stands when no later entry serves.
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/bin:/usr/bin";
    int reason = ENOENT;
    // <= lets a trailing ":" give a last, empty entry: "/bin:" checks "/bin/prog", then "./prog",
    // and an empty PATH checks "./prog" alone.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        const int err = fileError((dir.empty() ? "." : dir) + "/" + program);
        if (err == 0) return 0;
        // A missing name does not replace a reason already found: EACCES in the first entry stands
        // when later entries only lack the name.
        if (err != ENOENT && err != ENOTDIR) reason = err;
        start = end + 1;
    }
    return reason;
}

void SetWhileAwaiting(std::function<void()> hook) {
    whileAwaiting = std::move(hook);
    // Whichever thread sets the hook becomes the only one that runs it; an empty hook disables it
    // for all.
    awaitingThread = std::this_thread::get_id();
}

ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& folder,
                         std::string* output) {
    return Spawn(args, folder, -1, output);
}

ProcessResult RunProcessAt(const std::vector<std::string>& args, int folderFd,
                           std::string* output) {
    return Spawn(args, "", folderFd, output);
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false, have = false;
    for (char c : commandLine) {
        // A quote only switches grouping, so `""` makes an empty argument and `a"b c"d` makes "ab
        // cd"; an unclosed quote runs to the end.
        if (c == '"') {
            inQuotes = !inQuotes;
            have = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            // A run of blanks yields no empty arguments, since have stays false after the first.
            if (have) args.push_back(current);
            current.clear();
            have = false;
        } else {
            current += c;
            have = true;
        }
    }
    if (have) args.push_back(current);
    return args;
}
