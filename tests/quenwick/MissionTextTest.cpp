#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MissionText.h"
#include "TestSupport.h"

namespace {

// Reads the lines out through Count and Strings so a whole case compares as one vector.
std::vector<std::string> LinesOf(const MissionText& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.Count(); ++i)
        out.emplace_back(t.Strings(i));
    return out;
}

}  // namespace

TEST(MissionText, SplitsAndRewritesByteForByte) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\rb\n\r\n", {"a", "", "b", ""}},
        {"\xEF\xBB\xBFmission = \n{", {"mission = ", "{"}},
        {"n\xC3\xA4me = \"\xE5\x90\x8D\"\r\n", {"n\xC3\xA4me = \"\xE5\x90\x8D\""}},
    };
    for (const Case& c : cases) {
        MissionText t = MissionTextFromBytes(c.bytes);
        EXPECT_EQ(LinesOf(t), c.lines) << c.bytes;
        // An empty change list must give back the very input, so each line's end and any prefix
        // come from the bytes, not from rules.
        EXPECT_EQ(RewrittenBytes(t, {}), c.bytes) << c.bytes;
    }
}

TEST(MissionText, ChangedLinesKeepTheirEndsAndTheRestStays) {
    std::string bytes = "\xEF\xBB\xBFmission = \r\n\tx = 1,\n\ty = 2,\r\tz\xC3\xA9 = 3,";
    MissionText t = MissionTextFromBytes(bytes);
    ASSERT_EQ(t.Count(), 4);
    EXPECT_EQ(t.Strings(0), "mission = ");
    EXPECT_EQ(RewrittenBytes(t, {{1, "\tx = 10,"}, {3, "\tz = 30,"}}),
              "\xEF\xBB\xBFmission = \r\n\tx = 10,\n\ty = 2,\r\tz = 30,");
    EXPECT_EQ(RewrittenBytes(t, {{0, "m"}}),
              "\xEF\xBB\xBFm\r\n\tx = 1,\n\ty = 2,\r\tz\xC3\xA9 = 3,");

    std::string file = testing::TempDir() + "nvg_mission_text";
    SaveRewrittenMission(file, t, {{2, "\ty = 20,"}});
    const std::string written = ReadFile(file);
    EXPECT_EQ(written, "\xEF\xBB\xBFmission = \r\n\tx = 1,\n\ty = 20,\r\tz\xC3\xA9 = 3,");
    MissionText back = LoadMissionText(file);
    EXPECT_EQ(back.bytes, written);
    std::remove(file.c_str());
}
