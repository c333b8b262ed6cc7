/*
 * Tests the pass that sets night-vision keys in a mission's lines by the checked modules and by
 * night or day. Helpers build a mission from lines and a selection of modules, then run
 * RewriteNvgLines with a hook that collects the log. The result lists changed lines by index with
 * their new text, plus a count of changes. The cases cover each module's key, the look-ahead for a
 * unit's type, one change per key per line, the log line format, progress shown every 2000 lines,
 * and ApplyNvgSettings' summary and save.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "MissionText.h"
#include "NvgRules.h"
#include "TestSupport.h"

namespace {

// Each line gets its own "\n", so no empty line follows: {"a", "b"} gives "a\nb\n", two lines.
MissionText Lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines)
        bytes += l + "\n";
    return MissionTextFromBytes(bytes);
}

// Sets a module by its enum value as index; unlisted modules keep what NvgSelection starts with.
NvgSelection Select(bool night, std::initializer_list<NvgModule> modules) {
    NvgSelection s;
    s.night = night;
    for (NvgModule m : modules)
        s.modules[static_cast<size_t>(m)] = true;
    return s;
}

// Checks every module, for cases about the pass as a whole rather than one module.
NvgSelection All(bool night) {
    NvgSelection s;
    s.night = night;
    s.modules.fill(true);
    return s;
}

struct Outcome {
    NvgPassResult result;
    std::vector<std::string> log;
};

// Only addLog is set here; the other hooks stay as NvgPassHooks leaves them.
Outcome RunPass(const MissionText& mission, const NvgSelection& selection) {
    Outcome o;
    NvgPassHooks hooks;
    hooks.addLog = [&](const std::string& line) { o.log.push_back(line); };
    o.result = RewriteNvgLines(mission, selection, hooks);
    return o;
}

// A unit block as the mission writes it: the key line, then the type some lines below.
std::vector<std::string> Unit(const std::string& key, const std::string& type, int gap = 2) {
    // The key line is always index 1 and the type line is at index 1 + gap. For gap 2, one filler
    // line sits at index 2, the type at 3 and the closing "}," at 4.
    std::vector<std::string> lines = {"\t\t\t\t\t\t{", "\t\t\t\t\t\t\t\t" + key};
    for (int i = 1; i < gap; ++i)
        lines.push_back("\t\t\t\t\t\t\t[\"x\"] = 0,");
    lines.push_back("\t\t\t\t\t\t\t[\"type\"] = \"" + type + "\",");
    lines.push_back("\t\t\t\t\t\t},");
    return lines;
}

// The HelmetMountedDevice values for Hornets and Vipers: night sets 2 from 0 or 1, and day sets 1
// only from 2.
const std::string kHmd0 = R"(["HelmetMountedDevice"] = 0,)";
const std::string kHmd1 = R"(["HelmetMountedDevice"] = 1,)";
const std::string kHmd2 = R"(["HelmetMountedDevice"] = 2,)";

}  // namespace

// Each module, night and day: the key line of a unit (index 1) and what it becomes; an
// empty expectation means the line stays.
TEST(NvgRules, EachModuleDayAndNight) {
    struct Case {
        const char* what;
        bool night;
        NvgModule module;
        std::string key, type, expected;
    } cases[] = {
        {"hornet night 0", true, nvgHornets, kHmd0, "FA-18C_hornet", kHmd2},
        {"hornet night 1", true, nvgHornets, kHmd1, "FA-18C_hornet", kHmd2},
        {"hornet night 2 stays", true, nvgHornets, kHmd2, "FA-18C_hornet", ""},
        {"hornet day 2", false, nvgHornets, kHmd2, "FA-18C_hornet", kHmd1},
        {"hornet day 0 stays", false, nvgHornets, kHmd0, "FA-18C_hornet", ""},
        {"hornet day 1 stays", false, nvgHornets, kHmd1, "FA-18C_hornet", ""},
        {"viper night", true, nvgVipers, kHmd0, "F-16C_50", kHmd2},
        {"viper day", false, nvgVipers, kHmd2, "F-16C_50", kHmd1},
        {"harrier night", true, nvgHarriers, R"(["MountNVG"] = false,)", "AV8BNA",
         R"(["MountNVG"] = true,)"},
        {"harrier day", false, nvgHarriers, R"(["MountNVG"] = true,)", "AV8BNA",
         R"(["MountNVG"] = false,)"},
        {"eagle night", true, nvgEagles, R"(["MountNVG"] = false,)", "F-15ESE",
         R"(["MountNVG"] = true,)"},
        {"eagle day", false, nvgEagles, R"(["MountNVG"] = true,)", "F-15ESE",
         R"(["MountNVG"] = false,)"},
        {"eagle wrong type", true, nvgEagles, R"(["MountNVG"] = false,)", "AV8BNA", ""},
        {"mirage night, any type", true, nvgMirages, R"(["LoadNVGCase"] = false,)", "Su-27",
         R"(["LoadNVGCase"] = true,)"},
        {"mirage day", false, nvgMirages, R"(["LoadNVGCase"] = true,)", "M-2000C",
         R"(["LoadNVGCase"] = false,)"},
        {"hind night pilot", true, nvgHinds, R"(["PilotNVG"] = false,)", "Mi-24P",
         R"(["PilotNVG"] = true,)"},
        {"hind night operator (else rule)", true, nvgHinds, R"(["OperatorNVG"] = false,)", "Mi-24P",
         R"(["OperatorNVG"] = true,)"},
        {"hind day pilot", false, nvgHinds, R"(["PilotNVG"] = true,)", "Mi-24P",
         R"(["PilotNVG"] = false,)"},
        {"hind day operator", false, nvgHinds, R"(["OperatorNVG"] = true,)", "Mi-24P",
         R"(["OperatorNVG"] = false,)"},
        {"apache night plt", true, nvgApaches, R"(["PltNVG"] = false,)", "AH-64D_BLK_II",
         R"(["PltNVG"] = true,)"},
        {"apache night cpg", true, nvgApaches, R"(["CpgNVG"] = false,)", "AH-64D_BLK_II",
         R"(["CpgNVG"] = true,)"},
        {"apache day plt", false, nvgApaches, R"(["PltNVG"] = true,)", "x",
         R"(["PltNVG"] = false,)"},
        {"apache day cpg", false, nvgApaches, R"(["CpgNVG"] = true,)", "x",
         R"(["CpgNVG"] = false,)"},
        {"skyhawk night", true, nvgSkyhawks, R"(["Night_Vision"] = false,)", "A-4E-C",
         R"(["Night_Vision"] = true,)"},
        {"skyhawk day", false, nvgSkyhawks, R"(["Night_Vision"] = true,)", "A-4E-C",
         R"(["Night_Vision"] = false,)"},
        {"phantom night", true, nvgPhantoms, R"(["IsNvgAllowed"] = false,)", "F-4E-45MC",
         R"(["IsNvgAllowed"] = true,)"},
        {"phantom day", false, nvgPhantoms, R"(["IsNvgAllowed"] = true,)", "F-4E-45MC",
         R"(["IsNvgAllowed"] = false,)"},
        {"phantom wrong type", true, nvgPhantoms, R"(["IsNvgAllowed"] = false,)", "F-4E", ""},
        {"other spacing", true, nvgHarriers, R"(["MountNVG"]=false,)", "AV8BNA", ""},
        {"other case", true, nvgHarriers, R"(["mountNVG"] = false,)", "AV8BNA", ""},
        {"no comma", true, nvgHarriers, R"(["MountNVG"] = false)", "AV8BNA", ""},
        {"box unchecked", true, nvgVipers, R"(["MountNVG"] = false,)", "AV8BNA", ""},
    };
    // Each case is one unit with only its own module checked, so any change must come from that
    // module.
    for (const Case& c : cases) {
        MissionText mission = Lines(Unit(c.key, c.type));
        Outcome o = RunPass(mission, Select(c.night, {c.module}));
        // An empty expectation covers a wrong type, other spacing, other case, a missing comma and
        // an unchecked box: nothing changed, counted or logged.
        if (c.expected.empty()) {
            EXPECT_EQ(o.result.changeCount, 0) << c.what;
            EXPECT_TRUE(o.result.changes.empty()) << c.what;
            EXPECT_TRUE(o.log.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(o.result.changes.size(), 1u) << c.what;
        EXPECT_EQ(o.result.changes[0].index, 1) << c.what;
        // The indentation stays.
        EXPECT_EQ(o.result.changes[0].text, "\t\t\t\t\t\t\t\t" + c.expected) << c.what;
        EXPECT_EQ(o.result.changeCount, 1) << c.what;
        ASSERT_EQ(o.log.size(), 1u) << c.what;
        // The log names the module's entry in nvgAircraftTypes, not the unit's type, as the Mirage
        // case with "Su-27" and the Apache cases with "x" show.
        EXPECT_NE(o.log[0].find(": " + std::string(nvgAircraftTypes[c.module])), std::string::npos)
            << c.what << ": " << o.log[0];
        // The log shows the old key and the new key without indentation, each in angle brackets.
        EXPECT_NE(o.log[0].find("<" + c.key + "> changed to <" + c.expected + ">"),
                  std::string::npos)
            << c.what << ": " << o.log[0];
    }
}

// The type decides for the bound modules: the nearest of the five names in lines i+1 to
// i+19, never the key line itself, never above it, never past the end.
TEST(NvgRules, TypeLookAheadLimits) {
    // Gap 19 puts the type at index 20, i+19 from the key at 1, the last line searched. Gap 20
    // puts it at 21, one past, so the result is "unkown".
    EXPECT_EQ(FindUnitType(Lines(Unit(kHmd0, "FA-18C_hornet", 19)), 1), "FA-18C_hornet");
    EXPECT_EQ(FindUnitType(Lines(Unit(kHmd0, "FA-18C_hornet", 20)), 1), "unkown");
    // A type name on the key line itself is never taken.
    EXPECT_EQ(FindUnitType(Lines({kHmd0 + " FA-18C_hornet", "x"}), 0), "unkown");
    // A type name above the key line is never taken.
    EXPECT_EQ(FindUnitType(Lines({"F-16C_50", kHmd0, "x"}), 1), "unkown");
    EXPECT_EQ(FindUnitType(Lines({"x", kHmd0}), 1), "unkown");  // last line: nothing below
    // Nearest line wins; within a line the fixed order wins.
    EXPECT_EQ(FindUnitType(Lines({kHmd0, "F-16C_50", "FA-18C_hornet"}), 0), "F-16C_50");
    // Within one line the fixed order of the five names wins, not the position in the text:
    // F-16C_50 comes last here yet is found.
    EXPECT_EQ(FindUnitType(Lines({kHmd0, "\"F-4E-45MC\" \"F-15ESE\" AV8BNA F-16C_50"}), 0),
              "F-16C_50");
    // Names outside the five give "unkown", even though they appear below the key.
    EXPECT_EQ(FindUnitType(Lines({kHmd0, "M-2000C Mi-24P AH-64D_BLK_II A-4E-C"}), 0), "unkown");

    // The same limits seen through the pass.
    struct Case {
        int gap;
        bool changes;
    } cases[] = {{1, true}, {19, true}, {20, false}};
    // The same bounds through the pass: a Hornet line changes only while its type is found within
    // reach.
    for (const Case& c : cases) {
        Outcome o = RunPass(Lines(Unit(kHmd0, "FA-18C_hornet", c.gap)), Select(true, {nvgHornets}));
        EXPECT_EQ(o.result.changeCount, c.changes ? 1 : 0) << c.gap;
    }
    // A key line at the very end, with no type below it, stays without error.
    Outcome end = RunPass(Lines({"a", "\t" + kHmd0}), All(true));
    EXPECT_EQ(end.result.changeCount, 0);
}

TEST(NvgRules, HornetsAndVipersTogether) {
    // Both checked: the type found below picks the module; each line changes once.
    MissionText mission =
        Lines({kHmd0, R"(["type"] = "F-16C_50",)", kHmd1, R"(["type"] = "FA-18C_hornet",)"});
    // From index 0 the F-16C_50 line at 1 is nearest, so it is a Viper line. From index 2 the
    // hornet line at 3 is nearest, so it is a Hornet line. Both go to 2.
    Outcome both = RunPass(mission, Select(true, {nvgHornets, nvgVipers}));
    ASSERT_EQ(both.result.changes.size(), 2u);
    EXPECT_EQ(both.result.changeCount, 2);
    EXPECT_EQ(both.result.changes[0].text, kHmd2);
    EXPECT_EQ(both.result.changes[1].text, kHmd2);
    ASSERT_EQ(both.log.size(), 2u);
    EXPECT_NE(both.log[0].find("F-16C_50"), std::string::npos);
    EXPECT_NE(both.log[1].find("FA-18C_hornet"), std::string::npos);

    // Only Hornets: the viper's line stays, is not counted and not logged.
    Outcome hornets = RunPass(mission, Select(true, {nvgHornets}));
    ASSERT_EQ(hornets.result.changes.size(), 1u);
    EXPECT_EQ(hornets.result.changes[0].index, 2);
    EXPECT_EQ(hornets.result.changeCount, 1);
    EXPECT_EQ(hornets.log.size(), 1u);
}

TEST(NvgRules, FirstOccurrenceOnlyAndTwoModulesOnOneLine) {
    const std::string off = R"(["Night_Vision"] = false,)";
    // Only the first occurrence of a key on a line is replaced, and it counts as one change.
    Outcome twice = RunPass(Lines({" " + off + " " + off}), Select(true, {nvgSkyhawks}));
    ASSERT_EQ(twice.result.changes.size(), 1u);
    EXPECT_EQ(twice.result.changes[0].text,
              R"( ["Night_Vision"] = true, ["Night_Vision"] = false,)");
    EXPECT_EQ(twice.result.changeCount, 1);

    // Two modules' keys on one line: both change, counted and logged in module order; the
    // second log line shows both changes.
    const std::string line = R"(	["Night_Vision"] = false, ["LoadNVGCase"] = false,)";
    // Mirages come before Skyhawks in module order, so log 0 is the LoadNVGCase change. Each log
    // line shows the line as it stands after its own change, so log 0 still has Night_Vision
    // false. The first number counts changes (1, then 2); the second is index 0 plus one.
    Outcome two = RunPass(Lines({line}), Select(true, {nvgMirages, nvgSkyhawks}));
    ASSERT_EQ(two.result.changes.size(), 1u);
    const std::string both = R"(	["Night_Vision"] = true, ["LoadNVGCase"] = true,)";
    EXPECT_EQ(two.result.changes[0].text, both);
    EXPECT_EQ(two.result.changeCount, 2);
    ASSERT_EQ(two.log.size(), 2u);
    EXPECT_EQ(two.log[0], FormatChangeLine(1, 1, "M-2000C", R"(["LoadNVGCase"] = false,)",
                                           R"(["Night_Vision"] = false, ["LoadNVGCase"] = true,)"));
    EXPECT_EQ(two.log[1], FormatChangeLine(2, 1, "A-4E-C", R"(["Night_Vision"] = false,)", both));

    // Hinds: a line with both keys takes only the first rule.
    Outcome hind = RunPass(Lines({R"(["PilotNVG"] = false, ["OperatorNVG"] = false,)"}),
                           Select(true, {nvgHinds}));
    ASSERT_EQ(hind.result.changes.size(), 1u);
    EXPECT_EQ(hind.result.changes[0].text, R"(["PilotNVG"] = true, ["OperatorNVG"] = false,)");
}

// The change number is right-aligned in 4 places, the line number in 6, and the type is padded to
// 15 characters plus a space. The new text loses its leading tabs and trailing "\r ".
TEST(NvgRules, ChangeLineFormat) {
    std::string expected = std::string("   7 - Line   1234: AV8BNA") + std::string(10, ' ') +
                           R"(<["MountNVG"] = false,> changed to <["MountNVG"] = true,>)";
    EXPECT_EQ(FormatChangeLine(7, 1234, "AV8BNA", R"(["MountNVG"] = false,)",
                               "\t\t\t[\"MountNVG\"] = true,\r "),
              expected);
    // Wider numbers widen their field; a long type name is not cut.
    EXPECT_EQ(FormatChangeLine(12345, 1234567, "AH-64D_BLK_II_LONG", "a", "b"),
              "12345 - Line 1234567: AH-64D_BLK_II_LONG <a> changed to <b>");
    // A 5-digit change number widens past 4 places while the line number keeps its 6: "Line
    // 1".
    EXPECT_EQ(FormatChangeLine(10000, 1, "AH-64D_BLK_II", "a", "b").substr(0, 20),
              "10000 - Line      1:");
}

// By day every LoadNVGCase true becomes false, so the replacements equal the lines counted. Counts
// show after each 2000 lines and once at the end, so exactly 2000 lines shows {2000, 2000}.
// Messages are pumped once per full 2000 lines: 4001 / 2000 gives 2.
TEST(NvgRules, CountsShownEvery2000LinesAndAtTheEnd) {
    struct Case {
        int lines;
        std::vector<int> shown;
    } cases[] = {{1999, {1999}}, {2000, {2000, 2000}}, {4001, {2000, 4000, 4001}}};
    for (const Case& c : cases) {
        std::vector<std::string> lines(static_cast<size_t>(c.lines), "\t[\"LoadNVGCase\"] = true,");
        std::vector<int> shown, replacements;
        int pumps = 0;
        NvgPassHooks hooks;
        hooks.showCounts = [&](int n, int r) {
            shown.push_back(n);
            replacements.push_back(r);
        };
        hooks.processMessages = [&] { ++pumps; };
        std::string file = testing::TempDir() + "nvg_counts_mission";
        ApplyNvgSettings(Lines(lines), Select(false, {nvgMirages}), file, hooks);
        std::remove(file.c_str());
        EXPECT_EQ(shown, c.shown) << c.lines;
        EXPECT_EQ(replacements, c.shown) << c.lines;  // every line changed
        EXPECT_EQ(pumps, c.lines / 2000) << c.lines;
    }
}

// The summary is 68 dashes, the total and a blank line. The file is saved only when something
// changed.
TEST(NvgRules, SummaryAndSaveOnlyWhenChanged) {
    std::string file = testing::TempDir() + "nvg_summary_mission";
    std::remove(file.c_str());
    std::vector<std::string> log;
    NvgPassHooks hooks;
    hooks.addLog = [&](const std::string& l) { log.push_back(l); };

    MissionText nothing = Lines(Unit(kHmd2, "FA-18C_hornet"));
    // At night a HelmetMountedDevice of 2 is already right, so there are no changes and the file
    // is never created.
    EXPECT_FALSE(ApplyNvgSettings(nothing, All(true), file, hooks));
    EXPECT_EQ(log, (std::vector<std::string>{std::string(68, '-'), "Totally 0 changes made.", ""}));
    EXPECT_FALSE(std::ifstream(file).good());

    log.clear();
    MissionText some = Lines(Unit(kHmd2, "FA-18C_hornet"));
    EXPECT_TRUE(ApplyNvgSettings(some, All(false), file, hooks));
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[2], "Totally 1 changes made.");
    EXPECT_EQ(log[4], "Updated 'mission' file");
    EXPECT_EQ(ReadFile(file), RewrittenBytes(some, {{1, "\t\t\t\t\t\t\t\t" + kHmd1}}));
    std::remove(file.c_str());
}
