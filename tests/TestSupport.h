// Helpers the test programs of several folders share: fresh temporary folders, file dates in
// local time, a program run without a shell and a fixed decimal separator.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FolderHold.h"
#include "SysUtils.h"

// The folder of real mission archives: $MISSION_CORPUS when set, else the shared corpus
// beside the checkout.
inline std::filesystem::path CorpusFolder() {
    const char* named = std::getenv("MISSION_CORPUS");
    return named && *named ? std::filesystem::path(named) : std::filesystem::path(CORPUS_DIR);
}

// Why the corpus tests are skipped; with REQUIRE_CORPUS=1 (as in CI) the calling test fails.
inline std::string CorpusMissing() {
    const char* required = std::getenv("REQUIRE_CORPUS");
    const std::string why = "no mission archives (.miz) in " + CorpusFolder().string() +
                            "; set MISSION_CORPUS to a folder of them to run this test";
    if (required && std::string(required) == "1") ADD_FAILURE() << why;
    return why;
}

// The mission archives (".miz") of the corpus, sorted by path; none when it is missing.
// Callers skip with CorpusMissing() when this is empty.
inline std::vector<std::filesystem::path> CorpusArchives() {
    std::vector<std::filesystem::path> archives;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(CorpusFolder(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".miz") archives.push_back(it->path());
    std::sort(archives.begin(), archives.end());
    return archives;
}

// A fresh, empty folder whose path is pathPrefix followed by six random characters; returns
// it with a trailing "/". Raises std::runtime_error when it cannot be made.
inline std::string MakeTempFolder(const std::string& pathPrefix) {
    std::string path = pathPrefix + "XXXXXX";
    if (!mkdtemp(path.data())) throw std::runtime_error("mkdtemp failed for " + path);
    return path + "/";
}

// Removes a folder with everything in it, as RemoveEntryAt does: by its own name, whether or
// not the path ends in "/", so that a link in its place is removed and never followed. Errors
// are ignored: this is clean-up.
inline void RemoveTempFolder(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.rfind('/');
    const std::string parent = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : folder.substr(0, slash);
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return;
    const int at = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) return;
    RemoveEntryAt(at, name);
    close(at);
}

// A fresh folder for one test, removed with its content at the end of the scope.
struct TempDir {
    std::string path;  // without a trailing "/"
    explicit TempDir(const std::string& pathPrefix =
                         (std::filesystem::temp_directory_path() / "test-").string()) {
        path = MakeTempFolder(pathPrefix);
        path.pop_back();
    }
    ~TempDir() { RemoveTempFolder(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    // Writes content to name below the folder, making its parent folders; the full path.
    std::string Write(const std::string& name, const std::string& content) const {
        const std::string file = *this / name;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
};

// While alive, numbers are written with separator, by default the "." of the expected texts,
// and dates with English month names and ":", whatever the locale the tests run under; the
// user's format settings come back at the end.
struct DecimalSeparatorGuard {
    TFormatSettings saved = FormatSettings();
    explicit DecimalSeparatorGuard(char separator = '.') {
        FormatSettings() = TFormatSettings{};
        FormatSettings().DecimalSeparator = separator;
    }
    ~DecimalSeparatorGuard() { FormatSettings() = saved; }
    DecimalSeparatorGuard(const DecimalSeparatorGuard&) = delete;
    DecimalSeparatorGuard& operator=(const DecimalSeparatorGuard&) = delete;
};

// While alive, the environment variable holds value, or is unset for nullptr; the value it had
// comes back at the end, however the test ends.
class EnvironmentVariable {
  public:
    EnvironmentVariable(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) saved_ = old;
        Set(value);
    }
    EnvironmentVariable(std::string name, const std::string& value)
        : EnvironmentVariable(std::move(name), value.c_str()) {}
    ~EnvironmentVariable() { Set(saved_ ? saved_->c_str() : nullptr); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;
    void Set(const char* value) const {
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }

  private:
    std::string name_;
    std::optional<std::string> saved_;
};

// The moment of a local date and time (month 1 to 12), daylight saving as the system says.
inline time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return mktime(&t);
}

// Sets the file's access and modification times; false when that fails.
inline bool SetFileTime(const std::string& path, time_t when) {
    struct timespec times[2] = {{when, 0}, {when, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Runs a program (a path, or a name looked up on PATH) with arguments, never through a
// shell, in cwd when given, with standard input and output on /dev/null, and waits; its exit
// code, -1 when it could not run or did not end normally.
inline int RunProgram(const std::vector<std::string>& args, const std::string& cwd = "") {
    if (args.empty()) return -1;
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        int fd = open("/dev/null", O_RDWR);
        dup2(fd, 0);
        dup2(fd, 1);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The user a test plays as another local user: nobody.
constexpr uid_t kAnotherUser = 65534;

// The child's exit code when it is not kAnotherUser alone after the switch.
constexpr int kNotSwitched = 125;

// Runs act in a child process as kAnotherUser (with its group and no other), as another user
// of the machine would act; act's answer (0 to 124), or -1 when the child did not end normally
// or could not become that user. The last fails the calling test: whatever act would have met,
// it would say nothing of that user. Only root may switch, so callers skip when not root.
inline int AnswerAsAnotherUser(const std::function<int()>& act) {
    const pid_t pid = fork();
    if (pid == 0) {
        const bool switched = setgroups(0, nullptr) == 0 && setgid(kAnotherUser) == 0 &&
                              setuid(kAnotherUser) == 0 && getuid() == kAnotherUser &&
                              geteuid() == kAnotherUser && getgid() == kAnotherUser &&
                              getegid() == kAnotherUser && getgroups(0, nullptr) == 0;
        _exit(switched ? act() : kNotSwitched);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) == kNotSwitched) {
        ADD_FAILURE() << "could not act as user " << kAnotherUser << " alone";
        return -1;
    }
    return WEXITSTATUS(status);
}

// Runs act as AnswerAsAnotherUser does; true when act ran as that user and answered true.
inline bool AsAnotherUser(const std::function<bool()>& act) {
    return AnswerAsAnotherUser([&] { return act() ? 1 : 0; }) == 1;
}

// The bytes of name in the open folder at; nothing, errno telling why, when it cannot be
// opened or read.
inline std::optional<std::string> ReadAt(int at, const std::string& name) {
    const int fd = openat(at, name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(got));
    const int error = errno;
    close(fd);
    if (got < 0) {
        errno = error;
        return std::nullopt;
    }
    return bytes;
}

// What kAnotherUser met reading a file. Only Refused and Read say anything of the file: the
// others mean the test did not ask that user.
enum class Reading {
    NotThatUser,     // the switch failed, or the child did not end normally
    OwnFileNotRead,  // a wrong user, or the folder out of their reach
    Refused,         // EACCES, from the file's own rights
    Read,
    FailedOtherwise,
};

inline std::ostream& operator<<(std::ostream& out, Reading reading) {
    const char* const names[] = {"not that user", "their own file not read", "refused", "read",
                                 "failed otherwise"};
    return out << names[static_cast<int>(reading)];
}

// What may stand where a run's work folder goes and is no work folder of the user's alone: the
// user's own file or link, the user's folder that others may write, one of the user's own
// folders that no run made, holding their work (another user may rename it to that name in a
// team folder) and, made by another user in a folder anyone may write, that user's folder. Each
// holds or leads to the user's files; make answers false for another user's folder when the test
// is not root.
struct ForeignWorkFolder {
    const char* what;
    std::function<bool(const std::string& work)> make;
};

// A new file at path, from the open folder dir when given.
inline bool WriteNewFile(const std::string& path, const std::string& content, int dir = AT_FDCWD) {
    const int fd = openat(dir, path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written =
        write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    return close(fd) == 0 && written;
}

// Runs act on folder held open, in a child as kAnotherUser when asAnotherUser (root only), else
// here: that user reaches what is in it through the open folder, as a member of a team folder
// would, whatever folder above it they may not search (a TMPDIR of mode 0700). True when act
// ran and answered true.
inline bool InHeldFolder(const std::string& folder, bool asAnotherUser,
                         const std::function<bool(int)>& act) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool done = fd >= 0 && (asAnotherUser ? AsAnotherUser([&] { return act(fd); }) : act(fd));
    if (fd >= 0) close(fd);
    return done;
}

// As kAnotherUser, through folder held open (whatever folder above it they may not search):
// reads theirs, a file there the user may read, then name. A switch that failed or went to
// another user, or a folder they cannot search, thus shows as such and never passes for a
// refusal. Root only.
inline Reading ReadingAsAnotherUser(const std::string& folder, const std::string& theirs,
                                    const std::string& name) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Reading::FailedOtherwise;
    const int answer = AnswerAsAnotherUser([&] {
        if (!ReadAt(fd, theirs)) return static_cast<int>(Reading::OwnFileNotRead);
        if (ReadAt(fd, name)) return static_cast<int>(Reading::Read);
        return static_cast<int>(errno == EACCES ? Reading::Refused : Reading::FailedOtherwise);
    });
    close(fd);
    return answer < 0 ? Reading::NotThatUser : static_cast<Reading>(answer);
}

// Another member of a team folder (anyone may add and rename in it, no sticky bit) moves
// folder aside to folder + ".moved" and puts a link to theirs in its place: as kAnotherUser
// when the test is root, else as the user; true when it is done.
inline bool SwapFolderForLink(const std::string& folder, const std::string& theirs) {
    const std::string name = std::filesystem::path(folder).filename();
    return InHeldFolder(std::filesystem::path(folder).parent_path(), geteuid() == 0, [&](int at) {
        return renameat(at, name.c_str(), at, (name + ".moved").c_str()) == 0 &&
               symlinkat(theirs.c_str(), at, name.c_str()) == 0;
    });
}

// The folder of another member in a team folder: made by kAnotherUser when the test is root,
// holding the given files; true when it is made.
inline bool MakeTheirFolder(const std::string& folder,
                            const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string name = std::filesystem::path(folder).filename();
    return InHeldFolder(std::filesystem::path(folder).parent_path(), geteuid() == 0, [&](int at) {
        if (mkdirat(at, name.c_str(), 0775) != 0) return false;
        for (const auto& [file, content] : files)
            if (!WriteNewFile(name + "/" + file, content, at)) return false;
        return true;
    });
}

// The names in a folder with their bytes ("folder" for a subfolder), sorted.
inline std::vector<std::string> FolderListing(const std::string& folder) {
    std::vector<std::string> listed;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::ostringstream bytes;
        // A link that leads nowhere (a loop, say) lists with no bytes; a pipe is never opened,
        // which would wait for a writer.
        std::error_code nowhere;
        if (it->is_regular_file(nowhere))
            bytes << std::ifstream(it->path(), std::ios::binary).rdbuf();
        listed.push_back(it->path().filename().string() + "=" +
                         (it->is_directory(nowhere) ? "folder" : bytes.str()));
    }
    std::sort(listed.begin(), listed.end());
    return listed;
}

// A regular file that exists but cannot be read, with the reason the system gives; make puts
// one at path and answers false where that kind cannot be made (root reads a file of mode 000).
struct UnreadableFile {
    const char* what;
    const char* reason;
    std::function<bool(const std::string& path)> make;
};

inline std::vector<UnreadableFile> UnreadableFiles() {
    return {
        // Opens as a regular file, also for root; reading its first page fails.
        {"link to the process's memory", "Input/output error",
         [](const std::string& path) { return symlink("/proc/self/mem", path.c_str()) == 0; }},
        {"file of mode 000", "Permission denied",
         [](const std::string& path) {
             return geteuid() != 0 && WriteNewFile(path, "head\nhead\n1;1;A\n") &&
                    chmod(path.c_str(), 0) == 0;
         }},
    };
}

inline std::vector<ForeignWorkFolder> ForeignWorkFolders() {
    auto folder = [](mode_t mode) {
        return [mode](const std::string& work) {
            return mkdir(work.c_str(), 0700) == 0 && chmod(work.c_str(), mode) == 0 &&
                   WriteNewFile(work + "/theirs", "theirs");
        };
    };
    auto othersFolder = [](mode_t mode) {
        return [mode](const std::string& work) {
            const std::string parent = std::filesystem::path(work).parent_path();
            const std::string name = std::filesystem::path(work).filename();
            return geteuid() == 0 && chmod(parent.c_str(), 0777) == 0 &&
                   InHeldFolder(parent, true, [&](int at) {
                       return mkdirat(at, name.c_str(), 0700) == 0 &&
                              fchmodat(at, name.c_str(), mode, 0) == 0 &&
                              WriteNewFile(name + "/theirs", "theirs", at);
                   });
        };
    };
    auto link = [](bool toFolder) {
        return [toFolder](const std::string& work) {
            const std::string target = work + ".target";
            const bool made = toFolder ? mkdir(target.c_str(), 0700) == 0 &&
                                             WriteNewFile(target + "/theirs", "theirs")
                                       : WriteNewFile(target, "theirs");
            return made && symlink(target.c_str(), work.c_str()) == 0;
        };
    };
    return {
        {"the user's own file",
         [](const std::string& work) { return WriteNewFile(work, "theirs"); }},
        {"a link to a folder of the user's", link(true)},
        {"a link to a file of the user's", link(false)},
        {"a link to nothing",
         [](const std::string& work) {
             return symlink((work + ".none").c_str(), work.c_str()) == 0;
         }},
        {"the user's folder that the group may write", folder(0770)},
        {"one of the user's own folders, holding their work", folder(0700)},
        {"one of the user's own folders, holding a folder of their work",
         [folder](const std::string& work) {
             return folder(0700)(work) && mkdir((work + "/chapters").c_str(), 0700) == 0;
         }},
        // Only what a run leaves there, but no run made it: their only copy of a mission.
        {"one of the user's own folders, holding only an archive",
         [](const std::string& work) {
             return mkdir(work.c_str(), 0700) == 0 && WriteNewFile(work + "/old.miz", "theirs");
         }},
        // Looked at as they are: refusing them changes no bit.
        {"one of the user's own read-only folders, holding only an archive",
         [](const std::string& work) {
             return mkdir(work.c_str(), 0700) == 0 && WriteNewFile(work + "/old.miz", "theirs") &&
                    chmod(work.c_str(), 0500) == 0;
         }},
        {"one of the user's own folders that they may not read",
         [](const std::string& work) {
             return mkdir(work.c_str(), 0700) == 0 && WriteNewFile(work + "/old.miz", "theirs") &&
                    chmod(work.c_str(), 0) == 0;
         }},
        {"the user's folder that anyone may write", folder(0777)},
        {"the user's folder that anyone may write, sticky", folder(01777)},
        {"another user's folder", othersFolder(0755)},
        {"another user's private folder", othersFolder(0700)},
        {"another user's folder that anyone may write", othersFolder(06777)},
    };
}

// The name itself (kind, bits, owner, inode, a link's target) and the files in or behind it
// with their bytes: what a run must leave as it found.
inline std::string Fingerprint(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return "missing";
    std::ostringstream out;
    out << std::oct << st.st_mode << std::dec << ' ' << st.st_uid << ' ' << st.st_ino << ' ';
    std::error_code ec;
    if (S_ISLNK(st.st_mode)) out << std::filesystem::read_symlink(path, ec) << ' ';
    if (std::filesystem::is_directory(path, ec)) {
        for (const std::string& entry : FolderListing(path))
            out << entry << '\n';
    } else if (std::filesystem::is_regular_file(path, ec)) {  // reading a pipe would wait
        std::ifstream in(path, std::ios::binary);
        out << in.rdbuf();
    }
    return out.str();
}

// While alive, a write that would make any file of this process larger than bytes fails
// with EFBIG half-way, as on a full disk; root is bound too. Only the soft limit is lowered,
// so a child program may lift it again ("ulimit -S -f unlimited").
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);  // the error, not the signal
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    sighandler_t oldSignal_ = SIG_DFL;
};

// A folder below parent whose path (with its trailing "/") is length characters long, made
// of parts of at most 200 characters; with a length near PATH_MAX, a file with a short name
// fits in it while a longer name does not.
inline std::string MakeFolderOfLength(std::string parent, size_t length) {
    if (parent.back() != '/') parent += '/';
    if (parent.size() + 1 >= length) throw std::runtime_error("no room for a folder");
    while (parent.size() < length) {
        const size_t rest = length - parent.size();
        // A part and its "/" take at least two characters: never leave a rest of one.
        const size_t part = rest > 201 ? (rest == 202 ? 199 : 200) : rest - 1;
        parent += std::string(part, 'd') + "/";
        std::filesystem::create_directory(parent);
    }
    return parent;
}

// The folder holds an entry of that name (a link is not followed); the folder's path may be as
// long as the system takes, the entry's full path longer.
inline bool HoldsEntry(const std::string& folder, const std::string& name) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    const bool holds = fd >= 0 && fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (fd >= 0) close(fd);
    return holds;
}

// The folder as the system names it once a process is in it, every link resolved, with a
// trailing "/": the current folder after a change into folder by any path that leads there.
// The folder as given when it cannot be resolved.
inline std::string RealFolder(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(folder, ec);
    return ec ? folder : real.string() + "/";
}

// Under root, a team folder and a decoy folder beside it: a run takes in an archive of team's,
// then team is renamed to moved, and a link to decoy put at its old name where asked, as
// another member of the team may do.
struct FolderMovedAway {
    explicit FolderMovedAway(const std::string& under)
        : root(under), team(under + "team/"), moved(under + "moved/"), decoy(under + "decoy/") {
        std::filesystem::create_directories(team);
        std::filesystem::create_directories(decoy);
    }
    void Move(bool linkToDecoy = true) const {
        std::filesystem::rename(team, moved);
        if (linkToDecoy) std::filesystem::create_directory_symlink(decoy, root + "team");
    }
    std::string root, team, moved, decoy;
};

// Each expected text is among texts, and no text names a folder of gone: what a run showed
// after its folder moved names the folder where it is now.
inline void ExpectNamedWhereItIs(const std::vector<std::string>& texts,
                                 const std::vector<std::string>& expected,
                                 const std::vector<std::string>& gone) {
    for (const std::string& text : expected)
        EXPECT_TRUE(std::find(texts.begin(), texts.end(), text) != texts.end()) << text;
    for (const std::string& old : gone)
        for (const std::string& text : texts)
            EXPECT_EQ(text.find(old), std::string::npos) << text;
}

// The text as one word of a shell command, whatever it holds: spaces, quotes, "$".
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A fresh folder under the system's temp folder, removed with its content at the end; the
// current folder is restored too.
class TempFolder {
  public:
    TempFolder()
        : oldCwd_(std::filesystem::current_path().string()),
          dir_((std::filesystem::temp_directory_path() / "mission-test-").string()),
          path_(dir_.path + "/") {}
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::current_path(oldCwd_, ec);
    }
    const std::string& path() const { return path_; }  // with a trailing "/"
    std::string Write(const std::string& name, const std::string& content) const {
        return dir_.Write(name, content);
    }

  private:
    std::string oldCwd_;  // restored before dir_ goes
    TempDir dir_;
    std::string path_;
};

// A whole file as bytes; "" when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Builds a zip archive at target from (entry name, content) pairs with the real 7z.
inline void MakeArchive(const std::string& target,
                        const std::vector<std::pair<std::string, std::string>>& entries,
                        const std::vector<std::string>& extraSwitches = {}) {
    TempFolder staging;
    std::vector<std::string> argv = {"/usr/bin/7z", "a", "-tzip"};
    argv.insert(argv.end(), extraSwitches.begin(), extraSwitches.end());
    argv.push_back(std::filesystem::absolute(target).string());
    argv.push_back("--");
    for (const auto& [name, content] : entries) {
        staging.Write(name, content);
        argv.push_back(name);
    }
    if (RunProgram(argv, staging.path()) != 0) throw std::runtime_error("7z a failed");
}

// Writes a zip archive of stored entries exactly as given, in order: unlike 7z, it keeps two
// entries of one name and takes any path ("sub/mission", "mission/mission"). Every entry gets
// the external attributes as made by madeBy (0x0314: Unix, its mode in the upper half; 20:
// DOS, 1 is the read-only bit); the archive gets the comment.
inline void MakeZip(const std::string& target,
                    const std::vector<std::pair<std::string, std::string>>& entries,
                    const std::string& comment = "", uint32_t madeBy = 20,
                    uint32_t externalAttributes = 0) {
    auto crc32 = [](const std::string& data) {
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : data) {
            crc ^= c;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    std::string out, central;
    auto put = [](std::string& to, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    for (const auto& [name, data] : entries) {
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t crc = crc32(data);
        const uint32_t size = static_cast<uint32_t>(data.size());
        const uint32_t nameSize = static_cast<uint32_t>(name.size());
        // local header: version, flags, stored, time, date 1980-01-01, crc, sizes, name
        put(out, 0x04034b50, 4);
        for (uint32_t v : {20u, 0u, 0u, 0u, 0x21u})
            put(out, v, 2);
        put(out, crc, 4);
        put(out, size, 4);
        put(out, size, 4);
        put(out, nameSize, 2);
        put(out, 0, 2);
        out += name + data;
        put(central, 0x02014b50, 4);
        for (uint32_t v : {madeBy, 20u, 0u, 0u, 0u, 0x21u})
            put(central, v, 2);
        put(central, crc, 4);
        put(central, size, 4);
        put(central, size, 4);
        put(central, nameSize, 2);
        for (int i = 0; i < 4; ++i)
            put(central, 0, 2);  // extra, comment, disk, internal attributes
        put(central, externalAttributes, 4);
        put(central, offset, 4);
        central += name;
    }
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, static_cast<uint32_t>(entries.size()), 2);
    put(out, static_cast<uint32_t>(entries.size()), 2);
    put(out, static_cast<uint32_t>(central.size()), 4);
    put(out, centralOffset, 4);
    put(out, static_cast<uint32_t>(comment.size()), 2);
    out += comment;
    std::ofstream(target, std::ios::binary | std::ios::trunc) << out;
}
