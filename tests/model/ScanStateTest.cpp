// The line cursor, the line tests and the log and CSV writers.
#include <gtest/gtest.h>

#include "NvgEquipment.h"
#include "QuotedValue.h"
#include "ScanFixture.h"

namespace {

std::string Numbered(int lines) {
    std::string t;
    for (int i = 0; i < lines; ++i)
        t += "line " + std::to_string(i) + "\n";
    return t;
}

// AddLog appends and moves the list's item index to the new item only while logEnabled is true.
// With the gate off it drops the text and leaves the index where it was. AddLogAlways still
// appends and moves the index, and AddCsvLine writes only to the CSV list.
TEST(ScanState, AddLogFollowsTheGateOthersDoNot) {
    ScanFixture f;
    f.s.AddLog("one");
    EXPECT_EQ(f.lstAnalysis.ItemIndex(), 0);
    f.s.AddLog("two");
    EXPECT_EQ(f.lstAnalysis.ItemIndex(), 1);
    EXPECT_EQ(f.lstAnalysis.SelCount(), 0);  // the caret moves, nothing is selected

    // Turning the gate off keeps the two earlier lines and leaves the index on the last of them,
    // which is 1.
    f.s.logEnabled = false;
    f.s.AddLog("dropped");
    EXPECT_EQ(f.Log(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(f.lstAnalysis.ItemIndex(), 1);
    f.s.AddLogAlways("always");
    f.s.AddCsvLine("csv");
    EXPECT_EQ(f.LastLog(), "always");
    EXPECT_EQ(f.lstAnalysis.ItemIndex(), 2);
    EXPECT_EQ(f.Csv(), (std::vector<std::string>{"csv"}));
}

// The first argument is searched for in the second. An empty string on either side gives false,
// and the match is case-sensitive, so "Blue" does not find "blue".
TEST(ScanState, LineContains) {
    EXPECT_FALSE(LineContains("", ""));
    EXPECT_FALSE(LineContains("", "text"));
    EXPECT_FALSE(LineContains("x", ""));
    EXPECT_FALSE(LineContains("[\"Blue\"] =", "        [\"blue\"] = "));
    EXPECT_TRUE(LineContains("[\"blue\"] =", "[\"blue\"] = "));
    EXPECT_TRUE(LineContains("= ", "[\"blue\"] = "));
}

// From cursor 1, NextLine moves lineIndex to 2 and returns "c". Each later call throws
// EStringListError but still raises lineIndex, first to 3 and then to 4. The throwing assignment
// never completes, so currentLine keeps "c".
TEST(ScanState, NextLineFailsPastTheEndAndKeepsFailing) {
    ScanFixture f;
    f.Load("a\nb\nc\n");
    f.At(1);
    f.s.currentLine = f.s.NextLine();
    EXPECT_EQ(f.s.currentLine, "c");
    EXPECT_THROW(f.s.currentLine = f.s.NextLine(), EStringListError);
    EXPECT_EQ(f.s.lineIndex, 3);
    EXPECT_EQ(f.s.currentLine, "c");
    EXPECT_THROW(f.s.NextLine(), EStringListError);
    EXPECT_EQ(f.s.lineIndex, 4);
}

TEST(ScanState, FoundInLastLinesLooksTwentyLinesUp) {
    ScanFixture f;
    f.Load(Numbered(40));
    f.At(30);
    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"line 30", true},   // the line under the cursor
        {"line 11", true},   // 19 lines above
        {"line 10", false},  // 20 lines above
        {"line 31", false},  // below
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoundInLastLines(f.s, c.text), c.found) << c.text;
    f.At(5);
    EXPECT_TRUE(FoundInLastLines(f.s, "line 0"));
    EXPECT_FALSE(FoundInLastLines(f.s, "line 6"));
}

// The value is the text after the first match of the key, less its first character and its last
// two. With no trailing comma, the closing quote is kept in the cut and "Caucasus" loses its final
// "s". A repeated key runs on to the end of the line. A missing key, a key at the line's end, an
// empty key or an empty line each give "". Multibyte text between the quotes comes through whole.
TEST(QuotedValueAfterKey, Cases) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"    [\"theatre\"] = \"Caucasus\",", "[\"theatre\"] = ", "Caucasus"},
        {"    [\"theatre\"] = \"Caucasus\"", "[\"theatre\"] = ", "Caucasu"},  // no comma
        {"    [\"theatre\"] = \"\",", "[\"theatre\"] = ", ""},
        {"    [\"sortie\"] = \"a\",", "[\"theatre\"] = ", ""},  // key absent
        {"[\"k\"] = \"one\", [\"k\"] = \"two\",", "[\"k\"] = ", "one\", [\"k\"] = \"two"},
        {"    [\"theatre\"] = ", "[\"theatre\"] = ", ""},  // key at the end of the line
        {"    [\"theatre\"] = \"x\",", "", ""},
        {"", "[\"theatre\"] = ", ""},
        {"    [\"theatre\"] = \"Ünïcødé\",", "[\"theatre\"] = ", "Ünïcødé"},
    };
    for (const Case& c : cases) {
        ScanFixture f;
        // The function reads currentLine, so each case loads the line and also sets it as the
        // current line, on a fresh fixture.
        f.Load(std::string(c.line) + "\n");
        f.s.currentLine = c.line;
        EXPECT_EQ(QuotedValueAfterKey(f.s, c.key), c.value) << c.line;
    }
}

// The property line counts only from the type line itself up to 19 lines above it: 19 passes, 20
// fails and a line below fails. The type must match an entry exactly and case-sensitively, so a
// prefix or a type outside the table gives false. The property must carry its required value and
// the trailing comma.
TEST(HasNvgEquipment, TypeSelectsItsPropertyLineWithinTwentyLines) {
    struct Case {
        const char* type;
        const char* property;  // "" for none
        int linesAbove;        // distance above the type line; negative: below
        bool result;
    };
    const Case cases[] = {
        {"FA-18C_hornet", "[\"HelmetMountedDevice\"] = 2,", 3, true},
        {"FA-18C_hornet", "[\"HelmetMountedDevice\"] = 1,", 3, false},
        {"FA-18C_hornet", "[\"HelmetMountedDevice\"] = 0,", 3, false},
        {"F-16C_50", "[\"HelmetMountedDevice\"] = 2,", 19, true},
        {"F-16C_50", "[\"HelmetMountedDevice\"] = 2,", 20, false},
        {"AV8BNA", "[\"MountNVG\"] = true,", 1, true},
        {"F-15ESE", "[\"MountNVG\"] = true,", 1, true},
        {"F-15ESE", "[\"MountNVG\"] = false,", 1, false},
        {"AV8BNA", "[\"MountNVG\"] = true", 1, false},  // no trailing comma
        {"M-2000C", "[\"LoadNVGCase\"] = true,", 5, true},
        {"Mi-24P", "[\"PilotNVG\"] = true,", 5, true},
        {"Mi-24P", "[\"OperatorNVG\"] = true,", 5, false},
        {"AH-64D_BLK_II", "[\"PltNVG\"] = true,", 5, true},
        {"AH-64D_BLK_II", "[\"CpgNVG\"] = true,", 5, false},
        {"A-4E-C", "[\"Night_Vision\"] = true,", 5, true},
        {"F-4E-45MC", "[\"IsNvgAllowed\"] = true,", 5, true},
        {"fa-18c_hornet", "[\"HelmetMountedDevice\"] = 2,", 3, false},  // case differs
        {"FA-18C", "[\"HelmetMountedDevice\"] = 2,", 3, false},         // only a prefix
        {"F-14B", "[\"HelmetMountedDevice\"] = 2,", 3, false},
        {"FA-18C_hornet", "[\"HelmetMountedDevice\"] = 2,", -1, false},  // below
        {"FA-18C_hornet", "[\"HelmetMountedDevice\"] = 2,", 0, true},    // on the line
    };
    for (const Case& c : cases) {
        // The type line sits at index 25 of 40 filler lines. The property is appended to the line
        // linesAbove above it, so 0 puts it on the type line itself.
        const int typeLine = 25;
        std::string text;
        for (int i = 0; i < 40; ++i) {
            std::string line =
                "                                        [\"x\"] = " + std::to_string(i) + ",";
            if (i == typeLine) line = std::string("[\"type\"] = \"") + c.type + "\",";
            if (i == typeLine - c.linesAbove) line += std::string("            ") + c.property;
            text += line + "\n";
        }
        ScanFixture f;
        f.Load(text);
        f.At(typeLine);
        EXPECT_EQ(HasNvgEquipment(f.s, c.type), c.result)
            << c.type << " " << c.property << " " << c.linesAbove;
    }
    // The cases above use each of the nine types once at least, so this count keeps the table and
    // the cases the same size.
    EXPECT_EQ(nvgAircraftTypes.size(), 9u);
}

}  // namespace
