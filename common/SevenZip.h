// Finding and running the 7-Zip command-line program, the work folder and the entries
// taken from an archive: shared by Talvora and Quenwick.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using LogFn = std::function<void(std::string_view)>;

// What the registry says about 7-Zip: HKLM "SOFTWARE\7-Zip", value "Path".
struct SevenZipRegistryAnswer {
    enum Kind { KeyMissing, OpenFailed, Found } kind = KeyMissing;
    std::string path;  // the folder, with or without its closing separator; may be empty
};

// The registry's answer on this system.
SevenZipRegistryAnswer Query7ZipRegistry();

// Logs the search and returns the 7-Zip program (the folder, made absolute, + "/7z"; the bare
// "7z", looked up on PATH, for an empty folder), or "" when the key is missing or cannot be
// opened. The program is returned also when it cannot be run (the log names it and the
// system's reason): each run tries it again. A registry error passes on to the caller.
std::string Find7ZipExe(const LogFn& log);
// The same on a given registry answer.
std::string Find7ZipExe(const LogFn& log, const SevenZipRegistryAnswer& answer);

// The archive's own entries that the programs read, by their full paths.
extern const char* const kMissionEntry;     // "mission"
extern const char* const kDictionaryEntry;  // "l10n/DEFAULT/dictionary"

// Arguments that extract the named entries (full paths inside the archive; an entry of the
// same name in another folder is not taken) without folder names, answer yes to every query
// and fail at once on an encrypted entry (an empty password is given, so 7-Zip never waits
// for one). The name is given as "./name" after "--", so a name beginning with "-" or "@"
// is never read as a switch or a list file.
std::vector<std::string> SevenZipExtractArgs(const std::string& archiveName,
                                             const std::vector<std::string>& entries);
// Arguments that list every entry of the archive with its full path, one block per entry
// beginning with its "Path = ..." line, and nothing of the archive's own header or comment.
std::vector<std::string> SevenZipListArgs(const std::string& archiveName);
// Every entry path the listing names, in its order.
std::vector<std::string> ListedPaths(std::string_view listing);
// The first of entries that the listing cannot name one file by: the path stands more than
// once in the archive, or as a folder with entries inside (7-Zip would take those too).
// "" when every entry is found at most once.
std::string AmbiguousEntry(std::string_view listing, const std::vector<std::string>& entries);
// Arguments that put the file "mission" of the current folder into the archive.
std::vector<std::string> SevenZipUpdateArgs(const std::string& archiveName);

// Outcome of one 7-Zip run.
struct SevenZipRun {
    bool started = false;    // the program could be started
    bool exitKnown = false;  // it ended normally and its exit code was read
    int exitCode = 0;        // a child killed by a signal is never exitKnown
    std::string program;     // the program it tried
    int startError = 0;      // the system's reason when it could not be started
};

// The line that follows a run's "could not start" line: the program it tried and the system's
// reason, " - No such file or directory: '/opt/7-zip/7z'".
std::string NotStartedReason(const SevenZipRun& run);

// Runs the program with the arguments (never through a shell) in the given folder (the
// process's own current folder is left alone), standard input from /dev/null so a password
// prompt cannot wait, and waits for it without a time limit. With output, what it prints is
// collected there.
SevenZipRun RunSevenZipIn(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder, std::string* output = nullptr);
// RunSevenZipIn in the open folder folderFd, whatever its name leads to meanwhile.
SevenZipRun RunSevenZipAt(const std::string& program, const std::vector<std::string>& args,
                          int folderFd, std::string* output = nullptr);
// RunSevenZipIn in the current folder.
SevenZipRun RunSevenZip(const std::string& program, const std::vector<std::string>& args,
                        std::string* output = nullptr);

// The last 7-Zip run of ExtractOwnEntries, the first entry the archive cannot name one file by
// ("" when none; else nothing was extracted) and every entry path the archive holds.
struct OwnEntriesRun {
    SevenZipRun run;
    std::string ambiguous;
    std::vector<std::string> listed;
};
// Lists the archive in the open folder folderFd and, when the listing names each of entries at
// most once, extracts them there and makes the extracted files the program's own (readable and
// writable). args holds the arguments of each run as it starts.
OwnEntriesRun ExtractOwnEntries(const std::string& program, const std::string& archiveName,
                                const std::vector<std::string>& entries, int folderFd,
                                std::vector<std::string>& args);

// A regular file that is not a link: only such files taken out of an archive are read.
bool IsPlainFile(const std::string& path);
