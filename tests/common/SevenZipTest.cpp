// The 7-Zip lookup, its argument lists, the work folder and the run of the program itself,
// with the real 7z and with a fake one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "FolderHold.h"
#include "Registry.h"
#include "SevenZip.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Collect(const SevenZipRegistryAnswer& answer, std::string& result) {
    std::vector<std::string> lines;
    result = Find7ZipExe([&](std::string_view l) { lines.emplace_back(l); }, answer);
    return lines;
}

const char* const kMission = "mission = \n{\n}\n";

}  // namespace

// Only a program that is there and may be run is reported found; any other is named with the
// system's reason, and still returned, so that each run tries it again and says why it fails.
TEST(Find7ZipExe, LogsEachRegistryOutcome) {
    TempFolder t;
    auto program = [&](const std::string& name, mode_t mode) {
        const std::string path = t.Write(name, "#!/bin/sh\nexit 0\n");
        chmod(path.c_str(), mode);
    };
    program("7zip/7z", 0755);
    program("plain/7z", 0644);
    fs::create_directories(t.path() + "folder/7z");
    fs::create_directories(t.path() + "empty");
    fs::current_path(t.path());
    const std::string here = fs::current_path().string() + "/";
    const std::string found = "Now you can drag'n'drop a .miz archive here >>";
    auto cannot = [](const std::string& exe, const std::string& reason) {
        return std::vector<std::string>{"Error: 7-Zip exe cannot be run :(",
                                        " - " + reason + ": '" + exe + "'", ""};
    };
    struct Case {
        const char* what;
        SevenZipRegistryAnswer answer;
        std::string pathVariable;  // PATH while the bare name is looked up
        std::string result;
        std::vector<std::string> lines;  // after the first, "Searching ..."
    };
    // A vector, not an array: at -O3 GCC 12 loses track of which elements of a local array
    // of these are built on the clean-up path of an exception and warns that one may be used
    // unset (-Wmaybe-uninitialized).
    const std::vector<Case> cases = {
        {"no key",
         {SevenZipRegistryAnswer::KeyMissing, ""},
         "",
         "",
         {"Error: HKLM\\SOFTWARE\\7-Zip not found :(", ""}},
        {"a key that cannot be opened",
         {SevenZipRegistryAnswer::OpenFailed, ""},
         "",
         "",
         {":( OpenKeyReadOnly failure :(", ""}},
        {"the folder with its closing separator",
         {SevenZipRegistryAnswer::Found, t.path() + "7zip/"},
         "",
         t.path() + "7zip/7z",
         {"Found 7-Zip exe: '\"" + t.path() + "7zip/7z\"' :)", found, ""}},
        // The value is written by hand: the same folder without its separator.
        {"the folder without its closing separator",
         {SevenZipRegistryAnswer::Found, t.path() + "7zip"},
         "",
         t.path() + "7zip/7z",
         {"Found 7-Zip exe: '\"" + t.path() + "7zip/7z\"' :)", found, ""}},
        // Taken from the folder the program starts in, not from a run's work folder.
        {"a relative folder",
         {SevenZipRegistryAnswer::Found, "7zip"},
         "",
         here + "7zip/7z",
         {"Found 7-Zip exe: '\"" + here + "7zip/7z\"' :)", found, ""}},
        {"a folder without 7z",
         {SevenZipRegistryAnswer::Found, t.path() + "empty"},
         "",
         t.path() + "empty/7z",
         cannot(t.path() + "empty/7z", "No such file or directory")},
        {"a folder that is not there",
         {SevenZipRegistryAnswer::Found, t.path() + "gone/"},
         "",
         t.path() + "gone/7z",
         cannot(t.path() + "gone/7z", "No such file or directory")},
        {"a 7z that may not be run",
         {SevenZipRegistryAnswer::Found, t.path() + "plain"},
         "",
         t.path() + "plain/7z",
         cannot(t.path() + "plain/7z", "Permission denied")},
        {"a 7z that is a folder",
         {SevenZipRegistryAnswer::Found, t.path() + "folder"},
         "",
         t.path() + "folder/7z",
         cannot(t.path() + "folder/7z", "Is a directory")},
        // An empty value leaves the program to the PATH lookup, as each run makes it.
        {"an empty value, 7z on PATH",
         {SevenZipRegistryAnswer::Found, ""},
         t.path() + "7zip",
         "7z",
         {"Found 7-Zip exe: '\"7z\"' :)", found, ""}},
        {"an empty value, no 7z on PATH",
         {SevenZipRegistryAnswer::Found, ""},
         t.path() + "empty",
         "7z",
         cannot("7z", "No such file or directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<EnvironmentVariable> path;
        if (!c.pathVariable.empty()) path.emplace("PATH", c.pathVariable);
        std::string result;
        std::vector<std::string> lines = {"Searching a 7-Zip installation ..."};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Collect(c.answer, result), lines);
        EXPECT_EQ(result, c.result);
    }
}

TEST(Find7ZipExe, ReadsTheRegistryStore) {
    TempFolder t;
    SetRegistryStorePath(t.path() + "registry.ini");
    RegistryStoreWrite(HKEY_LOCAL_MACHINE, "SOFTWARE\\7-Zip", "Path", "/opt/7zip/");
    SevenZipRegistryAnswer answer = Query7ZipRegistry();
    EXPECT_EQ(answer.kind, SevenZipRegistryAnswer::Found);
    EXPECT_EQ(answer.path, "/opt/7zip/");

    // A key without "Path" gives the bare program name; the program search then decides,
    // and the bare name finds the system's 7z.
    SetRegistryStorePath(t.path() + "other.ini");
    RegistryStoreWrite(HKEY_LOCAL_MACHINE, "SOFTWARE\\7-Zip", "Other", "x");
    std::string result;
    Collect(Query7ZipRegistry(), result);
    EXPECT_EQ(result, "7z");
    SetRegistryStorePath("");
    TempFolder work;
    MakeArchive(work.path() + "a.miz", {{"mission", kMission}});
    fs::current_path(work.path());
    SevenZipRun run = RunSevenZip(result, SevenZipExtractArgs("a.miz", {kMissionEntry}));
    EXPECT_TRUE(run.exitKnown && run.exitCode == 0);
}

TEST(Find7ZipExe, FindsTheSystemsSevenZip) {
    SevenZipRegistryAnswer answer = Query7ZipRegistry();
    ASSERT_EQ(answer.kind, SevenZipRegistryAnswer::Found);
    EXPECT_TRUE(fs::exists(answer.path + "7z"));
}

TEST(SevenZipArgs, NamesCannotBeReadAsSwitches) {
    EXPECT_EQ(SevenZipExtractArgs("-y.miz", {"mission"}),
              (std::vector<std::string>{"e", "-y", "-p", "--", "./-y.miz", "mission"}));
    EXPECT_EQ(SevenZipListArgs("-y.miz"),
              (std::vector<std::string>{"l", "-ba", "-slt", "-p", "--", "./-y.miz"}));
    EXPECT_EQ(SevenZipUpdateArgs("@list.miz"),
              (std::vector<std::string>{"a", "--", "./@list.miz", "mission"}));
}

TEST(RunSevenZip, ReportsStartExitAndSignal) {
    TempFolder t;
    std::string script = t.Write("fake", "#!/bin/sh\n[ \"$1\" = sig ] && kill -9 $$\nexit $1\n");
    chmod(script.c_str(), 0755);
    SevenZipRun run = RunSevenZip(script, {"3"});
    EXPECT_TRUE(run.started && run.exitKnown);
    EXPECT_EQ(run.exitCode, 3);
    run = RunSevenZip(script, {"sig"});
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.exitKnown);  // killed: never a success
    EXPECT_TRUE(run.startError == 0 && run.program == script);

    // A start that fails names the program it tried and the system's reason.
    const std::string plain = t.Write("plain", "exit 0\n");
    struct Case {
        std::string program;
        std::string reason;
    } cases[] = {
        {t.path() + "missing", " - No such file or directory: '" + t.path() + "missing'"},
        {plain, " - Permission denied: '" + plain + "'"},
        {t.path(), " - Permission denied: '" + t.path() + "'"},
        {"", " - no 7-Zip was found at start-up"},
    };
    FolderHold folder;
    ASSERT_TRUE(folder.Open(t.path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        for (const SevenZipRun& failed :
             {RunSevenZip(c.program, {}), RunSevenZipAt(c.program, {}, folder.Fd())}) {
            EXPECT_FALSE(failed.started);
            EXPECT_EQ(NotStartedReason(failed), c.reason);
        }
    }
}

TEST(AmbiguousEntry, OnTheRealListing) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        Entries entries;
        std::string ambiguous;
        std::string comment = "";       // the archive's own
        std::string entryComment = "";  // the first entry's
    };
    const std::string d = "l10n/DEFAULT/dictionary";
    const Case cases[] = {
        {"own entries only", {{"mission", "m"}, {d, "d"}}, ""},
        {"others in subfolders",
         {{"sub/mission", "x"},
          {"mission", "m"},
          {"sub/" + d, "x"},
          {d, "d"},
          {"l10n/RU/dictionary", "x"}},
         ""},
        {"names that only begin alike",
         {{"mission", "m"}, {"missions", "x"}, {d + ".bak", "x"}},
         ""},
        {"no mission at all", {{"options", "o"}}, ""},
        {"a second root mission", {{"mission", "m"}, {d, "d"}, {"mission", "x"}}, "mission"},
        {"a mission inside a folder named mission", {{"mission/mission", "x"}}, "mission"},
        {"a second dictionary", {{"mission", "m"}, {d, "d"}, {d, "x"}}, d},
        // Names are compared byte for byte.
        {"an entry whose name ends in a CR", {{"mission", "m"}, {"mission\r", "x"}}, ""},
        {"names holding a line break and a path",
         {{"mission", "m"}, {"x\nPath = mission", "x"}, {"y\n\nPath = mission\n", "x"}},
         ""},
        // The archive's comment is printed as it stands; it names no entry.
        {"a comment that looks like an entry",
         {{"mission", "m"}},
         "",
         "hello\n}\n\n----------\nPath = mission\n\nPath = mission\n"},
        {"an entry comment that looks like an entry",
         {{"mission", "m"}},
         "",
         "",
         "x\n\nPath = mission\nFolder = -\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder work;
        if (c.comment.empty() && c.entryComment.empty()) {
            MakeZip(work.path() + "a.miz", c.entries);
        } else {
            // zipfile writes both kinds of comment exactly as given.
            std::string script =
                "import sys, zipfile\n"
                "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                "i = zipfile.ZipInfo(sys.argv[2]); i.comment = sys.argv[4].encode()\n"
                "z.writestr(i, sys.argv[3])\n"
                "z.comment = sys.argv[5].encode()\n"
                "z.close()\n";
            ASSERT_EQ(
                RunProgram({"python3", "-c", script, work.path() + "a.miz", c.entries[0].first,
                            c.entries[0].second, c.entryComment, c.comment}),
                0);
        }
        fs::current_path(work.path());
        std::string listing;
        SevenZipRun run = RunSevenZip("/usr/bin/7z", SevenZipListArgs("a.miz"), &listing);
        ASSERT_TRUE(run.exitKnown && run.exitCode == 0);
        EXPECT_EQ(AmbiguousEntry(listing, {kMissionEntry, kDictionaryEntry}), c.ambiguous);
    }
    // Only a block's first line names an entry.
    EXPECT_EQ(AmbiguousEntry("Path = mission\nComment = \nPath = mission\n", {kMissionEntry}), "");
    EXPECT_EQ(AmbiguousEntry("Path = mission\n\nPath = mission\n", {kMissionEntry}), "mission");
}
