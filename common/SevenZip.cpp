#include "SevenZip.h"

#include <sys/stat.h>

#include "FileUtils.h"
#include "Intake.h"
#include "Process.h"
#include "Registry.h"
#include "SysUtils.h"
#include "WorkFolder.h"

SevenZipRegistryAnswer Query7ZipRegistry() {
    // The registry reader is released on every road, also when reading raises.
    TRegistry reg(KEY_READ | KEY_WOW64_64KEY);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    const std::string key = "SOFTWARE\\7-Zip";
    if (!reg.KeyExists(key)) return {SevenZipRegistryAnswer::KeyMissing, ""};
    if (!reg.OpenKeyReadOnly(key)) return {SevenZipRegistryAnswer::OpenFailed, ""};
    return {SevenZipRegistryAnswer::Found, reg.ReadString("Path")};
}

namespace {

// The program in the folder the value names. The value is written by hand: its closing "/" may
// be missing. A relative folder is taken from the current folder now, as the check sees it,
// and not from each run's work folder. An empty value leaves the name to the PATH lookup.
std::string SevenZipProgram(const std::string& folder) {
    if (folder.empty()) return SevenZipProgramName;
    return AbsolutePath(IncludeTrailingPathDelimiter(folder) + SevenZipProgramName);
}

// " - <the system's reason>: '<program>'": the reason first, as the log may cut a long path at
// its edge; a narrow log shows it all the same.
std::string ReasonLine(int error, const std::string& program) {
    return " - " + SysErrorMessage(error) + ": '" + program + "'";
}

std::string Report7Zip(const LogFn& log, const SevenZipRegistryAnswer& answer) {
    std::string result;
    switch (answer.kind) {
        case SevenZipRegistryAnswer::KeyMissing:
            log("Error: HKLM\\SOFTWARE\\7-Zip not found :(");
            break;
        case SevenZipRegistryAnswer::OpenFailed:
            log(":( OpenKeyReadOnly failure :(");
            break;
        case SevenZipRegistryAnswer::Found: {
            result = SevenZipProgram(answer.path);
            const int error = ProgramRunError(result);
            if (error != 0) {
                log("Error: 7-Zip exe cannot be run :(");
                log(ReasonLine(error, result));
                break;
            }
            log("Found 7-Zip exe: '\"" + result + "\"' :)");
            log("Now you can drag'n'drop a .miz archive here >>");
            break;
        }
    }
    log("");
    return result;
}

}  // namespace

std::string Find7ZipExe(const LogFn& log, const SevenZipRegistryAnswer& answer) {
    log("Searching a 7-Zip installation ...");
    return Report7Zip(log, answer);
}

std::string Find7ZipExe(const LogFn& log) {
    log("Searching a 7-Zip installation ...");
    return Report7Zip(log, Query7ZipRegistry());
}

const char* const kMissionEntry = "mission";
const char* const kDictionaryEntry = "l10n/DEFAULT/dictionary";

std::vector<std::string> SevenZipExtractArgs(const std::string& archiveName,
                                             const std::vector<std::string>& entries) {
    std::vector<std::string> args = {"e", "-y", "-p", "--", "./" + archiveName};
    args.insert(args.end(), entries.begin(), entries.end());
    return args;
}

std::vector<std::string> SevenZipListArgs(const std::string& archiveName) {
    // -ba leaves out the archive's header, whose comment 7-Zip prints as it stands.
    return {"l", "-ba", "-slt", "-p", "--", "./" + archiveName};
}

std::vector<std::string> ListedPaths(std::string_view listing) {
    std::vector<std::string> paths;
    // Only the first line of each block names an entry; 7-Zip writes a newline inside a
    // name or an entry's comment as "_", so no other line can pose as one.
    bool blockStart = true;
    for (size_t start = 0; start < listing.size();) {
        size_t end = listing.find('\n', start);
        if (end == std::string_view::npos) end = listing.size();
        const std::string_view line = listing.substr(start, end - start);
        start = end + 1;
        const bool first = blockStart;
        blockStart = line.empty();
        // Byte for byte: an entry "mission\r" is not "mission".
        if (first && line.starts_with("Path = ")) paths.emplace_back(line.substr(7));
    }
    return paths;
}

std::string AmbiguousEntry(std::string_view listing, const std::vector<std::string>& entries) {
    std::vector<int> found(entries.size(), 0);
    for (const std::string& path : ListedPaths(listing)) {
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string& entry = entries[i];
            if (path == entry)
                ++found[i];
            else if (path.size() > entry.size() && path.starts_with(entry) &&
                     path[entry.size()] == '/')
                found[i] = 2;  // inside a folder of that name
        }
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (found[i] > 1) return entries[i];
    return "";
}

std::vector<std::string> SevenZipUpdateArgs(const std::string& archiveName) {
    return {"a", "--", "./" + archiveName, "mission"};
}

namespace {

SevenZipRun Judged(const std::string& program, const ProcessResult& result) {
    SevenZipRun run;
    run.program = program;
    run.startError = result.started ? 0 : result.errorNumber;
    run.started = result.started;
    run.exitKnown = result.started && result.exited;
    run.exitCode = result.exitCode;
    return run;
}

std::vector<std::string> CommandLine(const std::string& program,
                                     const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace

SevenZipRun RunSevenZipIn(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder, std::string* output) {
    if (program.empty()) return {};
    return Judged(program, RunProcess(CommandLine(program, args), folder, output));
}

SevenZipRun RunSevenZipAt(const std::string& program, const std::vector<std::string>& args,
                          int folderFd, std::string* output) {
    if (program.empty()) return {};
    return Judged(program, RunProcessAt(CommandLine(program, args), folderFd, output));
}

SevenZipRun RunSevenZip(const std::string& program, const std::vector<std::string>& args,
                        std::string* output) {
    return RunSevenZipIn(program, args, "", output);
}

std::string NotStartedReason(const SevenZipRun& run) {
    if (run.program.empty()) return " - no 7-Zip was found at start-up";
    return ReasonLine(run.startError, run.program);
}

OwnEntriesRun ExtractOwnEntries(const std::string& program, const std::string& archiveName,
                                const std::vector<std::string>& entries, int folderFd,
                                std::vector<std::string>& args) {
    OwnEntriesRun result;
    std::string listing;
    args = SevenZipListArgs(archiveName);
    result.run = RunSevenZipAt(program, args, folderFd, &listing);
    if (!result.run.started || !result.run.exitKnown || result.run.exitCode != 0) return result;
    result.listed = ListedPaths(listing);
    result.ambiguous = AmbiguousEntry(listing, entries);
    if (!result.ambiguous.empty()) return result;
    args = SevenZipExtractArgs(archiveName, entries);
    result.run = RunSevenZipAt(program, args, folderFd);
    // 7-Zip gives the files the archive's entry bits (read-only, even none); they are ours.
    std::vector<std::string> names;
    for (const std::string& entry : entries)
        names.push_back(entry.substr(entry.rfind('/') + 1));
    OwnExtractedFiles(folderFd, names);
    return result;
}

bool IsPlainFile(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
