// Text in the order and shapes it is drawn in: right-to-left runs in reading order inside a
// line that reads left to right, Arabic letters joined, marks after their letters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "VisualText.h"

namespace {

std::string Hex(const std::u32string& text) {
    std::string out;
    char buffer[12];
    for (char32_t c : text) {
        std::snprintf(buffer, sizeof buffer, "%04X ", unsigned(c));
        out += buffer;
    }
    return out;
}

}  // namespace

TEST(VisualText, RightToLeftRunsStandInReadingOrder) {
    struct Case {
        std::u32string logical, visual;
    };
    const std::vector<Case> cases = {
        {U"Mission file : Caucasus.miz", U"Mission file : Caucasus.miz"},
        {U"Re\u0301union", U"Re\u0301union"},
        {U"עברית.miz", U"תירבע.miz"},
        {U"Processing 'עברית.miz' ... done", U"Processing 'תירבע.miz' ... done"},
        // Numbers inside read left to right; brackets around a run keep their places.
        {U"שנה 2024", U"2024 הנש"},
        {U"(שלום) x", U"(םולש) x"},
        // Joined: initial, final, initial, final; lam and alef become one ligature.
        {U"عربي", U"\uFEF2\uFE91\uFEAE\uFECB"},
        {U"لا.miz", U"\uFEFB.miz"},
        // Points follow their letters.
        {U"שָׁלוֹם", U"\u05DD\u05D5\u05B9\u05DC\u05E9\u05B8\u05C1"},
        // Overrides and marks order the text and show nothing themselves.
        {U"\u202Dתירבע\u202C.miz", U"תירבע.miz"},
        {U"a\u200Fb\u200E", U"ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(VisualText(c.logical)), Hex(c.visual)) << Hex(c.logical);
}

TEST(VisualText, CombiningMarksAreTold) {
    struct Case {
        char32_t c;
        bool mark;
    };
    for (const Case& c : {Case{0x0301, true}, Case{0x0327, true}, Case{0x05B8, true},
                          Case{0x064E, true}, Case{0x20DD, true}, Case{'e', false},
                          Case{0x00E9, false}, Case{0x05D0, false}, Case{0x02BC, false}})
        EXPECT_EQ(IsCombiningMark(c.c), c.mark) << std::hex << unsigned(c.c);
}
