#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineSplit.h"

namespace {

struct Span {
    size_t offset, length, endLength;
    bool operator==(const Span&) const = default;
};

std::vector<Span> Split(std::string_view text) {
    std::vector<Span> spans;
    for (size_t start = 0; start < text.size();) {
        LineSpan l = LineAt(text, start);
        spans.push_back({l.offset, l.length, l.endLength});
        start = l.Next();
    }
    return spans;
}

}  // namespace

// The spans cover every byte exactly once, line ends included, so a text rebuilt from them
// is the text read.
TEST(LineSplit, SpansCoverEveryByteWithTheirLineEnds) {
    struct Case {
        std::string text;
        std::vector<Span> spans;
    } cases[] = {
        {"", {}},
        {"a", {{0, 1, 0}}},
        {"a\n", {{0, 1, 1}}},
        {"a\r\nb", {{0, 1, 2}, {3, 1, 0}}},
        {"\r\r\n\n", {{0, 0, 1}, {1, 0, 2}, {3, 0, 1}}},  // CR, CR LF, LF
        {"x\n\ry\r", {{0, 1, 1}, {2, 0, 1}, {3, 1, 1}}},  // LF CR is two line ends
        {"ab\r", {{0, 2, 1}}},                            // a CR at the very end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.text), c.spans) << testing::PrintToString(c.text);
        std::string rebuilt;
        for (const Span& s : Split(c.text))
            rebuilt += c.text.substr(s.offset, s.length + s.endLength);
        EXPECT_EQ(rebuilt, c.text);
    }
}
