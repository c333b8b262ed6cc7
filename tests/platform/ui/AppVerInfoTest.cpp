// The version reader on executables that carry a version block in their file.
#include <gtest/gtest.h>

#include "AppVerInfo.h"
#include "FileUtils.h"

namespace {
// The probe executables are looked for in BIN_DIR, the build's output folder.
std::string Probe(const std::string& name) {
    return std::string(BIN_DIR) + "/" + name;
}
}  // namespace

TEST(AppVerInfo, TalvoraBlock) {
    // GetTranslations returns the block's language and code page as eight lowercase hex digits,
    // and that string is the key for every getter. A value the block lacks reads as "" rather than
    // raising.
    TAppVerInfo info(Probe("verinfo_probe_talvora"));
    std::string t = info.GetTranslations();
    EXPECT_EQ(t, "040904e4");
    EXPECT_EQ(info.GetFileVersion(t), "2.3.9.317");
    EXPECT_EQ(info.GetProductName(t), "talvora");
    EXPECT_EQ(info.GetFileDescription(t), "Analysis of a DCS World mission file (.miz).");
    EXPECT_EQ(info.GetValue(t, "ProductVersion"), "2.2.9");
    EXPECT_EQ(info.GetComments(t), "");  // the block holds no Comments
    EXPECT_FALSE(info.GetAuthor(t).empty());
    EXPECT_FALSE(info.GetLegalCopyright(t).empty());
    // The Changes value keeps its line feeds.
    EXPECT_EQ(info.GetChanges(t),
              "NVG equipment evaluation for Heatblur's Phantom F-4E (released with "
              "DCS-2.9.5.55300). \nCorrections due to 'mission' file format changes by ED. \n"
              "Map-related additions (Kola, Sinai, Afghanistan). \nMinor log-related amendments.");
    // Parts of the query path compare without regard to case.
    EXPECT_EQ(info.GetValue("040904E4", "fileversion"), "2.3.9.317");
    // A translation the block does not hold also gives "".
    EXPECT_EQ(info.GetValue("04090000", "FileVersion"), "");
}

TEST(AppVerInfo, QuenwickBlock) {
    TAppVerInfo info(Probe("verinfo_probe_quenwick"));
    std::string t = info.GetTranslations();
    EXPECT_EQ(info.GetFileVersion(t), "2.2.2.214");
    EXPECT_EQ(info.GetProductName(t), "");  // no ProductName in this block
    EXPECT_EQ(info.GetValue(t, "CompanyName"), "Dirovu");
    EXPECT_EQ(info.GetComments(t),
              "Incorporation of Heatblur's Phantom F-4E (released with DCS 2.9.5.55300). \n"
              "New user option for backing up the original miz archive.");
}

TEST(AppVerInfo, TwoTranslationsJoinedFindNothing) {
    TAppVerInfo info(Probe("verinfo_probe_two"));
    std::string t = info.GetTranslations();
    // With two translations, GetTranslations joins them with a comma. The joined string is no key,
    // so a caller must split it and ask each one separately.
    EXPECT_EQ(t, "040904e4,040704b0");
    EXPECT_EQ(info.GetFileVersion(t), "");
    EXPECT_EQ(info.GetFileVersion("040704b0"), "1.0.0.2");
}

TEST(AppVerInfo, NoBlockOrNoFileRaisesTheSystemText) {
    // Each exception is caught by hand so its message can be compared with the system's text:
    // ENODATA for a file without a block, ENOENT for a file that does not exist.
    try {
        TAppVerInfo info(Probe("verinfo_probe_none"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), SysErrorMessage(ENODATA));
    }
    try {
        TAppVerInfo info(Probe("no-such-file"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), SysErrorMessage(ENOENT));
    }
}

// The programs themselves, once they are built.
TEST(AppVerInfo, BuiltPrograms) {
    struct Case {
        const char* exe;
        const char* version;
    } cases[] = {{"talvora", "2.3.9.317"}, {"quenwick", "2.2.2.214"}};
    // The test is skipped only when no program is built; a single built one is still checked.
    int found = 0;
    for (const Case& c : cases) {
        if (!FileExists(Probe(c.exe))) continue;
        ++found;
        TAppVerInfo info(Probe(c.exe));
        EXPECT_EQ(info.GetFileVersion(info.GetTranslations()), c.version) << c.exe;
    }
    if (!found) GTEST_SKIP() << "neither program is built";
}
