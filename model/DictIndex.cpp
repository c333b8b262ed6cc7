#include "DictIndex.h"

static constexpr std::string_view kEntryOpen = "[\"";
static constexpr std::string_view kEntryClose = "\"] = \"";

void BuildDictIndex(DictIndex& index, const TStringList& lines) {
    index.firstLine.clear();
    index.firstLine.reserve(static_cast<size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) {
        std::string_view line = lines[i];
        // Every `["` may open an entry; a key without a double quote ends at the next one,
        // so each opening yields at most one key and the pass stays linear.
        for (size_t a = line.find(kEntryOpen); a != std::string_view::npos;
             a = line.find(kEntryOpen, a + 1)) {
            size_t q = line.find('"', a + kEntryOpen.size());
            if (q == std::string_view::npos) break;
            if (line.compare(q, kEntryClose.size(), kEntryClose) == 0)
                index.firstLine.emplace(line.substr(a + 2, q - a - 2), i);
        }
    }
    index.source = &lines;
    index.lineCount = lines.Count();
    index.firstData = lines.Empty() ? nullptr : lines[0].data();
    index.built = true;
}

void DropDictIndex(DictIndex& index) {
    index.firstLine.clear();
    index.built = false;
    index.source = nullptr;
    index.lineCount = 0;
    index.firstData = nullptr;
}

bool DictIndexValidFor(const DictIndex& index, const TStringList& lines) {
    if (!index.built || index.source != &lines || index.lineCount != lines.Count()) return false;
    return lines.Empty() || lines[0].data() == index.firstData;
}
