// Dictionary lookups, with and without the scan's index.
#include <gtest/gtest.h>

#include <random>

#include "Dictionary.h"
#include "ScanFixture.h"

namespace {

// Each entry line reads ["key"] = "text", and a backslash at a line's end carries the text on to
// the next line. DictKey_twice stands twice so the tests can tell which line a lookup takes.
// DictKey_escaped has escaped quotes and a comma inside its text. DictKey_last ends on a backslash
// with no closing quote or newline, so its text runs to the end of the input.
const char* const kDict =
    "dictionary = \n"
    "{\n"
    "    [\"DictKey_one\"] = \"One line\",\n"
    "    [\"DictKey_twice\"] = \"upper\",\n"
    "    [\"DictKey_twice\"] = \"lower\",\n"
    "    [\"DictKey_empty\"] = \"\",\n"
    "    [\"DictKey_three\"] = \"First\\\n"
    "Second\\\n"
    "Third\",\n"
    "    [\"DictKey_break\"] = \"Text\\\n"
    "\",\n"
    "    [\"DictKey_blank\"] = \"Top\\\n"
    "\\\n"
    "Bottom\",\n"
    "    [\"DictKey_escaped\"] = \"He said \\\"go\\\",\\\n"
    "and \\\"went\\\"\",\n"
    "    [\"DictKey_comma\"] = \",starts with a comma\",\n"
    "    [\"DictKey_utf\"] = \"Ünïcødé °4\",\n"
    "    [\"DictKey_last\"] = \"Runs to the end\\";

// Turns the memo's lines into plain strings, so a whole list of lines can be checked with one
// EXPECT_EQ.
std::vector<std::string> MemoLines(const TMemo& m) {
    return ScanFixture::LinesOf(m.Lines());
}

// Each case runs once searching line by line and once through the scan's index.
class Dictionary : public ::testing::TestWithParam<bool> {
  protected:
    ScanFixture f;
    std::unique_ptr<DictIndexScope> index;
    // The text is set before the index is built, because the index is made from the lines present
    // at that moment. With the parameter false no index exists and every lookup searches line by
    // line. The scope stays alive until the fixture is destroyed.
    void Load(std::string_view dict) {
        f.s.dictLines.SetText(dict);
        if (GetParam()) index = std::make_unique<DictIndexScope>(f.s);
    }
};

TEST_P(Dictionary, LookupDictKey) {
    Load(kDict);
    struct Case {
        const char* key;
        const char* result;
    };
    // A hit comes back as "~ " followed by the entry line's text less its last two characters; for
    // DictKey_one the line's text is One line", and dropping the two characters ", leaves One
    // line. A miss gives dunnow. DictKey_on and one show that a prefix or a bare tail of a key
    // does not match.
    const Case cases[] = {
        {"DictKey_one", "~ One line"},
        {"DictKey_twice", "~ upper"},  // the upper line wins
        {"DictKey_empty", "~ "},
        {"DictKey_three", "~ Firs"},  // the entry line only, without its last two characters
        {"DictKey_utf", "~ Ünïcødé °4"},
        {"DictKey_missing", "dunnow"},
        {"DictKey_on", "dunnow"},
        {"one", "dunnow"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupDictKey(f.s, c.key), c.result) << c.key;
    // LookupDictKey traces the key and then its result even though verboseTrace is never switched
    // on here.
    EXPECT_EQ(f.Log()[0], "strDictKey = 'DictKey_one'");
    EXPECT_EQ(f.Log()[1], "strReturn = '~ One line'");
}

TEST_P(Dictionary, LookupDictLine) {
    Load(kDict);
    EXPECT_EQ(LookupDictLine(f.s, DictNeedle("DictKey_one")), "One line");
    EXPECT_EQ(LookupDictLine(f.s, DictNeedle("DictKey_empty")), "");
    EXPECT_EQ(LookupDictLine(f.s, DictNeedle("DictKey_escaped")), "He said \\\"go\\\"");
    EXPECT_EQ(LookupDictLine(f.s, DictNeedle("DictKey_missing")), "--");
    // A needle of another form is searched all the same.
    EXPECT_EQ(LookupDictLine(f.s, "Key_one\"] = \""), "One line");
    EXPECT_TRUE(f.Log().empty());  // no trace while the trace switch is off
}

TEST_P(Dictionary, FillMemoFromDict) {
    Load(kDict);
    struct Case {
        const char* key;
        std::vector<std::string> lines;
    };
    // Continued lines are split at each trailing backslash. A last line holding only ", adds
    // nothing (DictKey_break), an empty middle line is kept (DictKey_blank), and a text with no
    // closing quote ends at the end of the input (DictKey_last). A missing key adds no lines.
    const Case cases[] = {
        {"DictKey_one", {"One line"}},
        {"DictKey_empty", {}},
        {"DictKey_three", {"First", "Second", "Third"}},
        {"DictKey_break", {"Text"}},
        {"DictKey_blank", {"Top", "", "Bottom"}},
        // An escaped quote before a comma does not end the text.
        {"DictKey_escaped", {"He said \\\"go\\\",", "and \\\"went\\\""}},
        {"DictKey_comma", {",starts with a comma"}},
        {"DictKey_last", {"Runs to the end"}},
        {"DictKey_missing", {}},
    };
    for (const Case& c : cases) {
        TMemo memo;
        FillMemoFromDict(f.s, DictNeedle(c.key), memo);
        EXPECT_EQ(MemoLines(memo), c.lines) << c.key;
    }
    // Lines already in the memo stay, and the found text is added after them.
    TMemo filled;
    filled.Lines().Add("kept");
    FillMemoFromDict(f.s, DictNeedle("DictKey_one"), filled);
    EXPECT_EQ(MemoLines(filled), (std::vector<std::string>{"kept", "One line"}));
}

TEST_P(Dictionary, TraceLines) {
    Load(kDict);
    f.s.verboseTrace = true;
    TMemo memo;
    FillMemoFromDict(f.s, DictNeedle("DictKey_three"), memo);
    const std::string needle = DictNeedle("DictKey_three");
    // With tracing on, the trace is the needle, a blank line, one descr line for each text line,
    // and then a closing blank line.
    EXPECT_EQ(f.Log(),
              (std::vector<std::string>{"strDescr = '" + needle + "'", "", "descr = 'First'",
                                        "descr = 'Second'", "descr = 'Third'", ""}));
    // Clearing the analysis list between calls leaves only the next call's trace in the log.
    f.lstAnalysis.Clear();
    FillMemoFromDict(f.s, DictNeedle("DictKey_empty"), memo);  // ends on the entry line
    // An empty entry traces only the needle and one blank line, with no descr line and no closing
    // blank.
    EXPECT_EQ(f.Log().size(), 2u);
    f.lstAnalysis.Clear();
    EXPECT_EQ(LookupDictLine(f.s, DictNeedle("DictKey_one")), "One line");
    // LookupDictLine traces the needle, a blank line and the one line it returns, with no closing
    // blank.
    EXPECT_EQ(f.Log(), (std::vector<std::string>{"strDescr = '" + DictNeedle("DictKey_one") + "'",
                                                 "", "descr = 'One line'"}));
}

TEST_P(Dictionary, EmptyDictionary) {
    Load("");
    f.s.verboseTrace = true;
    // On an empty dictionary the key is traced but no return line follows.
    EXPECT_EQ(LookupDictKey(f.s, "DictKey_one"), "dunnow");
    EXPECT_EQ(f.Log(), (std::vector<std::string>{"strDictKey = 'DictKey_one'"}));
    EXPECT_EQ(LookupDictLine(f.s, DictNeedle("DictKey_one")), "--");
    f.lstAnalysis.Clear();
    TMemo memo;
    FillMemoFromDict(f.s, DictNeedle("DictKey_one"), memo);
    EXPECT_EQ(memo.Lines().Count(), 0);
    // A needle with no match still traces the needle and two blank lines, while the memo stays
    // empty.
    EXPECT_EQ(f.Log(),
              (std::vector<std::string>{"strDescr = '" + DictNeedle("DictKey_one") + "'", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(SearchAndIndex, Dictionary, ::testing::Bool());

// The index gives the first line that the search finds, for entries, for keys that stand
// only inside texts and for keys that never stand on a line of their own.
TEST(DictIndex, SameFirstLineAsTheSearch) {
    // The fixed seed gives the same 300 lines on every run. Among the keys are an empty one, one
    // with a quote, one with a bracket and one with a space.
    std::mt19937 rng(7);
    const std::vector<std::string> keys = {"a", "b", "DictKey_1", "x[y", "", "a\"b", "k k"};
    std::string text;
    for (int i = 0; i < 300; ++i) {
        const std::string& k = keys[rng() % keys.size()];
        // The four kinds are: a real entry, the key inside a continued text, the key nested in
        // another entry's brackets, and an entry with no blank after the equals sign.
        switch (rng() % 4) {
            case 0:
                text += "    [\"" + k + "\"] = \"v" + std::to_string(i) + "\",\n";
                break;
            case 1:
                text += "text [\"" + k + "\"] = \"inside\\\n";
                break;
            case 2:
                text += "[\"[\"" + k + "\"] = \"\"] = \"x\",\n";
                break;
            default:
                text += "[\"" + k + "\"] =\"no blank\",\n";
        }
    }
    ScanFixture f;
    f.s.dictLines.SetText(text);
    // These lookups run before any index exists, so they give the line-by-line answers. A key that
    // never has an entry is compared too.
    std::vector<int> linear;
    for (const std::string& k : keys)
        linear.push_back(FindDictEntryLine(f.s, DictNeedle(k)));
    DictIndexScope index(f.s);
    // Checks that the second round of lookups really goes through the index.
    ASSERT_TRUE(f.s.dictIndex.built);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(FindDictEntryLine(f.s, DictNeedle(keys[i])), linear[i]) << keys[i];
}

// A changed dictionary is never answered from an index of the old one.
TEST(DictIndex, ChangedLinesAreSearchedAfresh) {
    ScanFixture f;
    f.s.dictLines.SetText("[\"k\"] = \"old\",\n");
    {
        DictIndexScope index(f.s);
        EXPECT_EQ(LookupDictLine(f.s, DictNeedle("k")), "old");
        // The lines change while the index is still in scope, and the lookup must find the new
        // entry, which now stands on the second line.
        f.s.dictLines.SetText("[\"j\"] = \"x\",\n[\"k\"] = \"new\",\n");
        EXPECT_EQ(LookupDictLine(f.s, DictNeedle("k")), "new");
    }
    // When the scope ends, the index is marked not built and its line table is emptied.
    EXPECT_FALSE(f.s.dictIndex.built);
    EXPECT_TRUE(f.s.dictIndex.firstLine.empty());
}

}  // namespace
