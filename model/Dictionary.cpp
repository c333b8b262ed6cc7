/*
 * Finds entry texts in ScanState::dictLines by the needle that opens an entry. FindDictEntryLine
 * asks the scan's DictIndex when it still matches the list and the key has no double quote, and
 * otherwise searches the lines in order. The one-line readers take what follows the needle and
 * drop its last two characters. FillMemoFromDict follows an entry down the lines until its closing
 * mark.
 */
#include "Dictionary.h"

#include "SysUtils.h"

static constexpr std::string_view kEntryOpen = "[\"";
static constexpr std::string_view kEntryClose = "\"] = \"";
static constexpr std::string_view kClosingMark = "\",";

std::string DictNeedle(std::string_view key) {
    std::string needle;
    needle.reserve(key.size() + 8);
    needle.append(kEntryOpen).append(key).append(kEntryClose);
    return needle;
}

// The key of a needle the index can answer: one without a double quote inside.
static bool IndexedKey(std::string_view needle, std::string_view& key) {
    if (needle.size() < kEntryOpen.size() + kEntryClose.size()) return false;
    if (needle.substr(0, 2) != kEntryOpen) return false;
    if (needle.substr(needle.size() - kEntryClose.size()) != kEntryClose) return false;
    // For the needle ["DictKey_7"] = " the key is DictKey_7. BuildDictIndex ends every key at its
    // first quote, so a key holding a quote is never in the map and must be searched directly.
    key = needle.substr(2, needle.size() - 2 - kEntryClose.size());
    return key.find('"') == std::string_view::npos;
}

int FindDictEntryLine(const ScanState& s, std::string_view needle) {
    std::string_view key;
    if (DictIndexValidFor(s.dictIndex, s.dictLines) && IndexedKey(needle, key)) {
        auto it = s.dictIndex.firstLine.find(key);
        return it == s.dictIndex.firstLine.end() ? -1 : it->second;
    }
    for (int i = 0; i < s.dictLines.Count(); ++i)
        if (LineContains(needle, s.dictLines[i])) return i;
    return -1;
}

// What follows the first occurrence of needle on the line.
static std::string_view RestAfter(std::string_view line, std::string_view needle) {
    size_t p = line.find(needle);
    return line.substr(p + needle.size());
}

// The first m - k characters; empty when that is below 1.
static std::string_view CutLast(std::string_view piece, size_t k) {
    return piece.size() > k ? piece.substr(0, piece.size() - k) : std::string_view();
}

std::string LookupDictKey(ScanState& s, std::string_view key) {
    s.AddLog("strDictKey = '" + std::string(key) + "'");
    std::string needle = DictNeedle(key);
    int i = FindDictEntryLine(s, needle);
    if (i < 0) return "dunnow";
    // Example: the line ["DictKey_7"] = "Batumi", leaves Batumi", after the needle, and cutting
    // two characters gives "~ Batumi".
    std::string result = "~ " + std::string(CutLast(RestAfter(s.dictLines[i], needle), 2));
    s.AddLog("strReturn = '" + result + "'");
    return result;
}

std::string LookupDictLine(ScanState& s, std::string_view needle) {
    if (s.verboseTrace) {
        s.AddLog("strDescr = '" + std::string(needle) + "'");
        s.AddLog("");
    }
    int i = FindDictEntryLine(s, needle);
    if (i < 0) return "--";
    std::string result(CutLast(RestAfter(s.dictLines[i], needle), 2));
    if (s.verboseTrace) s.AddLog("descr = '" + result + "'");
    return result;
}

// 0-based position of the first closing mark at or after from whose quote is not escaped
// by a backslash; npos when none. An escaped quote belongs to the text.
static size_t ClosingMark(std::string_view line, size_t from) {
    for (size_t q = line.find(kClosingMark, from); q != std::string_view::npos;
         q = line.find(kClosingMark, q + 1)) {
        size_t slashes = 0;
        // Counts the backslashes just before the quote, never reaching back past from. In text\",
        // one backslash escapes the quote and the search moves on. In text\\", the two backslashes
        // pair off and this is the mark.
        while (q - slashes > from && line[q - slashes - 1] == '\\')
            ++slashes;
        if (slashes % 2 == 0) return q;
    }
    return std::string_view::npos;
}

void FillMemoFromDict(ScanState& s, std::string_view needle, TMemo& memo) {
    if (s.verboseTrace) {
        s.AddLog("strDescr = '" + std::string(needle) + "'");
        s.AddLog("");
    }
    int i = FindDictEntryLine(s, needle);
    bool closingLine = true;
    if (i >= 0) {
        for (bool entryLine = true;; entryLine = false, ++i) {
            std::string_view line = s.dictLines[i];
            size_t start = entryLine ? line.find(needle) + needle.size() : 0;
            std::string_view piece = line.substr(start);
            // An entry line holding only `",` after the needle is an empty text, so no line is
            // added. closingLine turns false so the closing blank trace line is left out.
            if (piece == kClosingMark) {
                closingLine = !entryLine;
                break;
            }
            // 1-based position of the closing mark in the line, 0 when it has none.
            size_t mark = ClosingMark(line, start);
            size_t q = mark == std::string_view::npos ? 0 : mark + 1;
            size_t len = line.size();
            // last means the mark's comma ends the line. Example: second", has length 8, mark 6
            // and q 7, and q + 1 == 8, so two characters are cut. A line without a final mark
            // loses one character instead.
            bool last = q > 1 && q + 1 == len;
            std::string_view text = CutLast(piece, last ? 2 : 1);
            memo.Lines().Add(text);
            if (s.verboseTrace) s.AddLog("descr = '" + std::string(text) + "'");
            if (last) break;
            // The next line is read only when this one has no mark or the mark stands inside it,
            // and only while lines remain.
            bool goesOn = q == 0 || (q > 1 && q + 2 < len);
            if (!goesOn || i + 1 >= s.dictLines.Count()) break;
        }
    }
    if (s.verboseTrace && closingLine) s.AddLog("");
}

// Lookups use the index only while this scope lives and the list keeps its address, count and
// first line's storage.
DictIndexScope::DictIndexScope(ScanState& s) : s_(s) {
    BuildDictIndex(s.dictIndex, s.dictLines);
}

DictIndexScope::~DictIndexScope() {
    DropDictIndex(s_.dictIndex);
}
