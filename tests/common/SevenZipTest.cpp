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
    SevenZipRun run = RunSevenZip(result, SevenZipExtractArgs("a.miz"));
    EXPECT_TRUE(run.exitKnown && run.exitCode == 0);
}

TEST(Find7ZipExe, FindsTheSystemsSevenZip) {
    SevenZipRegistryAnswer answer = Query7ZipRegistry();
    ASSERT_EQ(answer.kind, SevenZipRegistryAnswer::Found);
    EXPECT_TRUE(fs::exists(answer.path + "7z"));
}

TEST(SevenZipArgs, NamesCannotBeReadAsSwitches) {
    EXPECT_EQ(SevenZipExtractArgs("-y.miz"),
              (std::vector<std::string>{"e", "-y", "-p", "--", "./-y.miz"}));
    EXPECT_EQ(SevenZipUpdateArgs("@list.miz"),
              (std::vector<std::string>{"a", "--", "./@list.miz", "mission"}));
}

TEST(WorkFolder, DeletingNeverFollowsALink) {
    TempFolder t;
    std::string keep = t.Write("outside/keep.txt", "keep");
    fs::create_directory(t.path() + "work");
    fs::create_directory_symlink(t.path() + "outside", t.path() + "work/link");
    t.Write("work/file", "x");
    DeleteFolderTree(t.path() + "work/");
    EXPECT_FALSE(fs::exists(t.path() + "work"));
    EXPECT_TRUE(fs::exists(keep));

    // A work folder that is itself a link: the link goes, the target stays.
    fs::create_directory_symlink(t.path() + "outside", t.path() + "tmp-overview-7z");
    EXPECT_EQ(PrepareWorkFolder(t.path() + "tmp-overview-7z/"), WorkFolderResult::Ready);
    EXPECT_TRUE(fs::exists(keep));
    EXPECT_FALSE(fs::is_symlink(t.path() + "tmp-overview-7z"));
}

TEST(WorkFolder, OutcomesOfPreparing) {
    TempFolder t;
    t.Write("tmp/old.txt", "old");
    EXPECT_EQ(PrepareWorkFolder(t.path() + "tmp/"), WorkFolderResult::Ready);
    EXPECT_FALSE(fs::exists(t.path() + "tmp/old.txt"));
    EXPECT_EQ(PrepareWorkFolder(""), WorkFolderResult::Raised);
    fs::create_directory(t.path() + "ro");
    chmod((t.path() + "ro").c_str(), 0555);
    if (geteuid() != 0) {  // root writes anywhere
        EXPECT_EQ(PrepareWorkFolder(t.path() + "ro/tmp/"), WorkFolderResult::Missing);
    }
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
