// Route point kinds both ways, link-unit names and the value cuts the parsers share.
#include "GroupParsers.h"
#include "ParseText.h"
#include "ParserFixture.h"
#include "RouteParsers.h"
#include "UnitParsers.h"

using namespace parsetext;

namespace {

// Matches the whole text exactly and with case. A wrong case, a blank before or after, a prefix
// such as "Parking", or "Turning Point" all give 0. "Airborne" gives 1.
TEST(AfbStatusCode, WholeTextWithCase) {
    const std::pair<const char*, int> cases[] = {
        {"Runway", 2},          {"Parking Area", 3}, {"Parking Area Hot", 4}, {"Ground Area", 5},
        {"Ground Area Hot", 6}, {"Landing", 7},      {"Airborne", 1},         {"runway", 0},
        {"RUNWAY", 0},          {"Runway ", 0},      {" Runway", 0},          {"", 0},
        {"Parking", 0},         {"Ground", 0},       {"Turning Point", 0},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(AfbStatusCode(text), code) << text;
}

// The texts are shorter than the ones AfbStatusCode reads, such as "Parking" for 3, so the two are
// not inverses. Codes 0, 8, -1 and 100 all give " - ".
TEST(AfbStatusText, ShortTextsAndNone) {
    const std::pair<int, const char*> cases[] = {
        {1, "Airborne"}, {2, "Runway"},      {3, "Parking"}, {4, "Parking, Hot"},
        {5, "Ground"},   {6, "Ground, Hot"}, {7, "Landing"}, {0, " - "},
        {8, " - "},      {-1, " - "},        {100, " - "},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(AfbStatusText(code), text) << code;
}

// An unknown id, 0 included, gives "--". The size of 1 after looking up ids 5, 0 and 6 shows that
// a lookup adds no entry to linkUnits.
TEST(LinkUnitNameById, LooksUpWithoutInserting) {
    ScanState s;
    EXPECT_EQ(LinkUnitNameById(s, 5), "--");
    EXPECT_EQ(LinkUnitNameById(s, 0), "--");
    s.linkUnits[5] = TMizLinkUnit{5, "CVN-74 Stennis", 1, 2};
    EXPECT_EQ(LinkUnitNameById(s, 5), "CVN-74 Stennis");
    EXPECT_EQ(LinkUnitNameById(s, 6), "--");
    EXPECT_EQ(s.linkUnits.size(), 1u);
}

TEST(ValueCut, DropsTheLineEndUntrimmed) {
    struct Case {
        const char* line;
        const char* key;
        int drop;
        const char* value;
    };
    // ValueAfter takes the text after the key and drops `drop` characters from the line end
    // without trimming. "57" with no comma and drop 1 gives "5". Quotes and a comma inside a
    // quoted value stay. A key ending the line leaves "". Blanks around " 1.5 " are kept.
    const Case cases[] = {
        {"    [\"unitId\"] = 5,", "[\"unitId\"] = ", 1, "5"},
        {"    [\"unitId\"] = 57", "[\"unitId\"] = ", 1, "5"},  // no comma: loses a digit
        {"    [\"name\"] = \"Enfield\",", "[\"name\"] = \"", 2, "Enfield"},
        {"    [\"name\"] = \"Enfield\"", "[\"name\"] = \"", 2, "Enfiel"},
        {"    [\"name\"] = \"\",", "[\"name\"] = \"", 2, ""},
        {"    [\"name\"] = \"a, \"b\"\",", "[\"name\"] = \"", 2, "a, \"b\""},
        {"    [\"name\"] = \"", "[\"name\"] = \"", 2, ""},
        {"    [\"x\"] =  1.5 ,", "[\"x\"] = ", 1, " 1.5 "},
    };
    for (const Case& c : cases) {
        std::string value = "unset";
        ASSERT_TRUE(ValueAfter(c.line, c.key, c.drop, value)) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

// The key's first occurrence must begin at the 1-based column given; four blanks put it at column
// 5. In the fourth line, the first occurrence is at column 3, so the second one at column 19 does
// not count. An empty line, or one shorter than the key, gives false.
TEST(KeyAtColumn, FirstOccurrenceMustBeginThere) {
    EXPECT_TRUE(KeyAtColumn("    }, -- end of [1]", "}, -- end of [1]", 5));
    EXPECT_FALSE(KeyAtColumn("        }, -- end of [1]", "}, -- end of [1]", 5));
    EXPECT_FALSE(KeyAtColumn("    }, -- end of [11]", "}, -- end of [1]", 5));
    EXPECT_FALSE(KeyAtColumn("ab}, -- end of [1]}, -- end of [1]", "}, -- end of [1]", 19));
    EXPECT_FALSE(KeyAtColumn("", "}, -- end of [1]", 1));
    EXPECT_FALSE(KeyAtColumn("}, -- end", "}, -- end of [1]", 1));
}

// The separator is saved when the fixture is built and restored in the destructor, because the
// test below changes the global FormatSettings.
class NumberFormatTest : public ParserTest {
  protected:
    char saved = FormatSettings().DecimalSeparator;
    ~NumberFormatTest() override { FormatSettings().DecimalSeparator = saved; }
};

// Mission numbers always use "."; the trace writes with the user's separator.
TEST_F(NumberFormatTest, ReadsPointWritesUserSeparator) {
    // Even with ',' as the separator, "127.5" and -98.6 are read as decimals. The trace then
    // writes "127,50", and the positions rounded to whole numbers: -98.6 gives "-99" and 0.4 gives
    // "0".
    FormatSettings().DecimalSeparator = ',';
    Load(R"(            [1] = 
            {
                ["type"] = "FARP",
                ["heliport_frequency"] = "127.5",
                ["x"] = -98.6,
                ["y"] = 0.4,
            }, -- end of [1]
)");
    TMizGroup group;
    TMizUnit u = ParseStaticUnit(s, ab, 1, {"}, -- end of [1]", 13, {}, 0}, group);
    // The FARP's frequency is checked on the group, not on the returned unit.
    EXPECT_FLOAT_EQ(group.GetFrequency(), 127.5f);
    EXPECT_DOUBLE_EQ(u.GetSitePos().x, -98.6);
    EXPECT_DOUBLE_EQ(u.GetSitePos().y, 0.4);
    const std::vector<std::string> expected = {
        ">>>> Found 'FARP' at line 3",          "the farp's frequency is    = '127,50'",
        "the farp's 'pos-x' is      = '-99'",   "the farp's 'pos-y' is      = '0'",
        "'end-of-unit [1]' detected at line 7", "the farp's 'position' is (x, y) = -99, 0",
    };
    EXPECT_EQ(Log(), expected);
}

}  // namespace
