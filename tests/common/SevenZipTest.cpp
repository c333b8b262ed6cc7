// The 7-Zip lookup, its argument lists, the work folder and the run of the program itself,
// with the real 7z and with a fake one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

TEST(Find7ZipExe, LogsEachRegistryOutcome) {
    std::string result;
    EXPECT_EQ(Collect({SevenZipRegistryAnswer::KeyMissing, ""}, result),
              (std::vector<std::string>{"Searching a 7-Zip installation ...",
                                        "Error: HKLM\\SOFTWARE\\7-Zip not found :(", ""}));
    EXPECT_EQ(result, "");
    EXPECT_EQ(Collect({SevenZipRegistryAnswer::OpenFailed, ""}, result),
              (std::vector<std::string>{"Searching a 7-Zip installation ...",
                                        ":( OpenKeyReadOnly failure :(", ""}));
    EXPECT_EQ(result, "");
    EXPECT_EQ(Collect({SevenZipRegistryAnswer::Found, "/opt/7zip/"}, result),
              (std::vector<std::string>{"Searching a 7-Zip installation ...",
                                        "Found 7-Zip exe: '\"/opt/7zip/7z\"' :)",
                                        "Now you can drag'n'drop a .miz archive here >>", ""}));
    EXPECT_EQ(result, "/opt/7zip/7z");
    // A folder without its separator runs into the program name, as the value says.
    Collect({SevenZipRegistryAnswer::Found, "/opt/7zip"}, result);
    EXPECT_EQ(result, "/opt/7zip7z");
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
    EXPECT_FALSE(RunSevenZip(t.path() + "missing", {}).started);
    EXPECT_FALSE(RunSevenZip("", {}).started);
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
