// Settings files and the registry store: round trips, case, defaults, write failures and
// the 7-Zip lookup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "FileUtils.h"
#include "IniFiles.h"
#include "Registry.h"
#include "TestSupport.h"

TEST(IniFile, RoundTripAcrossObjects) {
    TempDir tmp;
    std::string file = tmp.path + "/talvora.ini";
    {
        TIniFile ini(file);  // a missing file reads as empty
        EXPECT_EQ(ini.ReadInteger("MAIN", "Top", 107), 107);
        ini.WriteInteger("MAIN", "Top", -12);
        ini.WriteBool("MAIN", "ReduceSpam", true);
        ini.WriteBool("MAIN", "ShowAll", false);
        ini.WriteString("PATH", "LastUsed", "/home/u/missions/");
        ini.WriteString("NVG", "ApplyToSkyHawks", "1");
    }
    // The expected text fixes the stored format: CR LF line ends, a blank line between sections,
    // sections and keys in the order first written, and bools stored as 1 or 0.
    EXPECT_EQ(ReadFile(file),
              "[MAIN]\r\nTop=-12\r\nReduceSpam=1\r\nShowAll=0\r\n\r\n[PATH]\r\n"
              "LastUsed=/home/u/missions/\r\n\r\n[NVG]\r\nApplyToSkyHawks=1\r\n");
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("main", "TOP", 0), -12);  // names compare without case
    EXPECT_TRUE(ini.ReadBool("MAIN", "ReduceSpam", false));
    EXPECT_FALSE(ini.ReadBool("MAIN", "ShowAll", true));
    EXPECT_EQ(ini.ReadString("PATH", "LastUsed", "D"), "/home/u/missions/");
    // The key is spelled with a lower-case h here but still finds the value written as
    // ApplyToSkyHawks.
    EXPECT_TRUE(ini.ReadBool("NVG", "ApplyToSkyhawks", false));
    ini.WriteString("nvg", "applytoskyhawks", "0");  // the file keeps its spelling
    EXPECT_NE(ReadFile(file).find("ApplyToSkyHawks=0"), std::string::npos);
}

TEST(IniFile, ValuesThatAreNoIntegersGiveTheDefault) {
    TempDir tmp;
    std::string file = tmp.path + "/x.ini";
    std::ofstream(file) << "; comment\n[MAIN]\nWidth = abc\nHeight=  300 \nFlag=7\nZero=0\n"
                           "Empty=\nHex=$10\n[PATH]\nLastUsed=\n";
    TIniFile ini(file);
    struct Case {
        const char* key;
        int fallback;
        int expected;
    } cases[] = {{"Width", 501, 501}, {"Height", 1, 300}, {"Flag", 0, 7}, {"Zero", 5, 0},
                 {"Empty", 9, 9},     {"Missing", 4, 4},  {"Hex", 0, 16}};
    // Spaces around names and values are ignored ("  300 " gives 300), "$10" reads as hexadecimal
    // 16, and an empty or missing value gives the fallback just as "abc" does.
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger("MAIN", c.key, c.fallback), c.expected) << c.key;
    EXPECT_TRUE(ini.ReadBool("MAIN", "Flag", false));  // any non-zero integer is true
    EXPECT_TRUE(ini.ReadBool("MAIN", "Width", true));  // no integer: the default
    EXPECT_FALSE(ini.ReadBool("MAIN", "Width", false));
    // An empty value is a value: it does not give the default.
    EXPECT_EQ(ini.ReadString("PATH", "LastUsed", "D:\\"), "");
    EXPECT_EQ(ini.ReadString("PATH", "Other", "D:\\"), "D:\\");
}

TEST(IniFile, AFileThatCannotBeWrittenRaisesNamingIt) {
    TempDir tmp;
    std::string file = tmp.path + "/no-such-folder/x.ini";
    // Constructing on a path whose folder is missing raises nothing; only the write below does.
    TIniFile ini(file);
    try {
        ini.WriteInteger("INSTR", "Top", 1);
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_NE(e.Message().find(file), std::string::npos);
    }
}

TEST(IniFile, AWriteThatFailsHalfWayLeavesTheSettingsAsTheyWere) {
    TempDir tmp;
    const std::string file = tmp.path + "/x.ini";
    const std::string before = "[MAIN]\r\nTop=1\r\n";
    std::ofstream(file, std::ios::binary) << before;
    TIniFile ini(file);
    {
        // The file may grow only four bytes past the old settings, so writing a value of 200 bytes
        // fails part way; the limit ends with the block.
        FileSizeLimit limit(before.size() + 4);
        EXPECT_THROW(ini.WriteString("PATH", "LastUsed", std::string(200, 'p')), EIniFileException);
    }
    EXPECT_EQ(ReadFile(file), before);
    // One entry in the folder: the failed write leaves no partial or extra file beside the
    // settings.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path),
                            std::filesystem::directory_iterator{}),
              1);
}

// A value with a line break would end early and put lines of its own into the file: such a
// value is not written, and the file and the earlier value stay.
TEST(IniFile, ValuesWithLineBreaksAreNotWritten) {
    TempDir tmp;
    const std::string file = tmp.path + "/x.ini";
    const std::string before = "[PATH]\r\nLastUsed=/home/u/missions/\r\n";
    // The values hold CR LF, a bare LF, a trailing CR and a lone LF, so each kind of line end is
    // refused on its own.
    for (const std::string value :
         {"/m/x\r\n[NVG]\r\nApplyToAll=1", "/m/x\n[PATH]\nLastUsed=/etc/", "/m/x\r", "\n"}) {
        SCOPED_TRACE(value);
        std::ofstream(file, std::ios::binary) << before;
        TIniFile ini(file);
        // Neither write raises: the refused value leaves LastUsed as it was and never creates
        // Other.
        ini.WriteString("PATH", "LastUsed", value);
        ini.WriteString("PATH", "Other", value);
        EXPECT_EQ(ini.ReadString("PATH", "LastUsed", "D"), "/home/u/missions/");
        EXPECT_FALSE(ini.ValueExists("PATH", "Other"));
        EXPECT_EQ(ReadFile(file), before);
        // A fresh object reads the file from disk, so any line a value had slipped in would show
        // up here as an NVG section.
        TIniFile again(file);
        EXPECT_EQ(again.ReadString("PATH", "LastUsed", "D"), "/home/u/missions/");
        EXPECT_FALSE(again.SectionExists("NVG"));
    }
}

TEST(IniFile, NameOfTheProgramsSettings) {
    EXPECT_EQ(IniFileName(), ChangeFileExt(ApplicationExeName(), ".ini"));
    // The test program is platform_tests, so its settings file name ends in platform_tests.ini.
    EXPECT_TRUE(EndsStr("platform_tests.ini", IniFileName()));
}

TEST(Registry, StoreAnswersFirstThenTheSystems7z) {
    TempDir tmp;
    // The store is put in a folder that does not exist yet, so it holds nothing before the write
    // below.
    SetRegistryStorePath(tmp.path + "/sub/registry.ini");
    TRegistry reg(KEY_READ | KEY_WOW64_64KEY);
    reg.RootKey = HKEY_LOCAL_MACHINE;

    std::string system = SystemSevenZipFolder();
    // With no 7-Zip found on the system the key is absent; otherwise its Path is that folder,
    // ending in "/" and holding the program.
    if (system.empty()) {
        EXPECT_FALSE(reg.KeyExists("SOFTWARE\\7-Zip"));
    } else {
        EXPECT_TRUE(EndsStr("/", system));
        EXPECT_TRUE(FileExists(system + SevenZipProgramName));
        ASSERT_TRUE(reg.OpenKeyReadOnly("SOFTWARE\\7-Zip"));
        EXPECT_EQ(reg.ReadString("Path"), system);
        reg.CloseKey();
    }

    // A stored value answers before the system's folder, and the key name is then found without
    // regard to case.
    RegistryStoreWrite(HKEY_LOCAL_MACHINE, "SOFTWARE\\7-Zip", "Path", "/opt/7zip/");
    ASSERT_TRUE(reg.KeyExists("software\\7-zip"));
    ASSERT_TRUE(reg.OpenKeyReadOnly("SOFTWARE\\7-Zip"));
    EXPECT_EQ(reg.ReadString("Path"), "/opt/7zip/");
    // A value the key lacks reads as empty rather than raising; only reading with no key open
    // raises.
    EXPECT_EQ(reg.ReadString("Other"), "");
    reg.CloseKey();
    EXPECT_THROW(reg.ReadString("Path"), ERegistryException);  // no key open

    reg.RootKey = HKEY_CURRENT_USER;  // another root: nothing
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\7-Zip"));
    // The store path is cleared again before the temporary folder goes away.
    SetRegistryStorePath("");
}

TEST(Registry, WithoutA7zOnThePathThereIsNoKey) {
    TempDir tmp;
    SetRegistryStorePath(tmp.path + "/registry.ini");
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH names only the empty temporary folder, so no 7-Zip program can be found through it; the
    // old PATH is restored at the end.
    setenv("PATH", tmp.path.c_str(), 1);
    TRegistry reg(KEY_READ | KEY_WOW64_64KEY);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_EQ(SystemSevenZipFolder(), "");
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\7-Zip"));
    EXPECT_FALSE(reg.OpenKeyReadOnly("SOFTWARE\\7-Zip"));
    setenv("PATH", path.c_str(), 1);
    SetRegistryStorePath("");
}
