/*
 * Finds, runs and cleans up after the 7z command line program on a POSIX system. Query7ZipRegistry
 * searches PATH for an executable 7z, and Find7ZipExe turns that answer into a program path while
 * logging the outcome. SevenZipExtractArgs and SevenZipUpdateArgs build argument lists that
 * RunSevenZip passes to a spawned child before waiting for it. PrepareWorkFolder removes and
 * recreates a work folder through DeleteFolderTree, and IsPlainFile tells a regular file from a
 * link or folder.
 */
#include "SevenZip.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "SysUtils.h"

extern char** environ;

namespace fs = std::filesystem;

SevenZipRegistryAnswer Query7ZipRegistry() {
    // Without a registry, 7-Zip is where the system installed its "7z".
    const char* envPath = std::getenv("PATH");
    // An unset PATH falls back to /usr/bin:/bin.
    std::string dirs = envPath ? envPath : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets the entry after the last ':' be read, and empty entries such as the middle of
    // "/a::/b" are skipped. end + 1 past the size ends the loop.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = IncludeTrailingPathDelimiter(dir) + "7z";
            // Both checks must pass, and the first matching directory in PATH order wins.
            if (access(candidate.c_str(), X_OK) == 0 && FileExists(candidate))
                return {SevenZipRegistryAnswer::Found, IncludeTrailingPathDelimiter(dir)};
        }
        start = end + 1;
    }
    return {SevenZipRegistryAnswer::KeyMissing, ""};
}

std::string Find7ZipExe(const LogFn& log, const SevenZipRegistryAnswer& answer) {
    std::string result;
    log("Searching a 7-Zip installation ...");
    switch (answer.kind) {
        case SevenZipRegistryAnswer::KeyMissing:
            log("Error: HKLM\\SOFTWARE\\7-Zip not found :(");
            break;
        case SevenZipRegistryAnswer::OpenFailed:
            log(":( OpenKeyReadOnly failure :(");
            break;
        case SevenZipRegistryAnswer::Found:
            // answer.path ends with a separator, so appending "7z" gives the full program path; an
            // empty result means no program was found.
            result = answer.path + "7z";
            log("Found 7-Zip exe: '\"" + result + "\"' :)");
            log("Now you can drag'n'drop a .miz archive here >>");
            break;
    }
    log("");
    return result;
}

std::vector<std::string> SevenZipExtractArgs(const std::string& archiveName) {
    // "--" ends the options, and the "./" prefix keeps a name beginning with "-" from being read
    // as a switch.
    return {"e", "-y", "-p", "--", "./" + archiveName};
}

std::vector<std::string> SevenZipUpdateArgs(const std::string& archiveName) {
    return {"a", "--", "./" + archiveName, "mission"};
}

SevenZipRun RunSevenZip(const std::string& program, const std::vector<std::string>& args) {
    SevenZipRun run;
    // An empty program returns the run unchanged and spawns nothing.
    if (program.empty()) return run;
    std::vector<std::string> argv_s;
    argv_s.push_back(program);
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of argv_s, so argv_s must outlive the spawn.
    for (auto& a : argv_s)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so the child cannot wait on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Its listing is of no use to anyone; its errors still reach standard error.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn takes the path as given, with no PATH search, and passes on the parent's
    // environment.
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return run;
    run.started = true;
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error returns with the exit code
    // unknown.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return run;
    }
    // A child ended by a signal leaves exitKnown unset.
    if (WIFEXITED(status)) {
        run.exitKnown = true;
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}

void DeleteFolderTree(const std::string& path) {
    // A trailing separator would make a link to a folder resolve to its target.
    std::string folder = path;
    // For example, "work//" becomes "work", while "/" alone stays as it is.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::error_code ec;
    fs::remove_all(fs::path(folder), ec);
    if (!ec) return;
    // Remove what can be removed; whatever stays is not an error.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        // The second pass adds owner read, write and execute to each entry without following
        // links, then tries the removal again.
        fs::permissions(it->path(), fs::perms::owner_all,
                        fs::perm_options::add | fs::perm_options::nofollow, ignored);
    }
    // The error from this second removal is not reported.
    fs::remove_all(fs::path(folder), ec);
}

WorkFolderResult PrepareWorkFolder(const std::string& workFolder) {
    try {
        // Without its trailing separator, so a link named like the folder is seen as a link.
        std::string folder = workFolder;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        // An empty name raises, and the catch turns that into Raised.
        if (folder.empty()) throw Exception("empty folder name");
        struct stat st {};
        // lstat also finds a link or a plain file under this name, and each is removed before the
        // folder is created.
        if (lstat(folder.c_str(), &st) == 0) DeleteFolderTree(folder);
        std::error_code ec;
        // A failed create shows only through the DirectoryExists check below.
        fs::create_directories(fs::path(folder), ec);
    } catch (const std::exception&) {
        return WorkFolderResult::Raised;
    }
    return DirectoryExists(workFolder) ? WorkFolderResult::Ready : WorkFolderResult::Missing;
}

bool IsPlainFile(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link to a regular file does not count as a plain file.
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
