// First dictionary line of every entry key, so a scan's many lookups cost one pass over
// the dictionary instead of one pass each.
#pragma once

#include <string_view>
#include <unordered_map>

#include "TStringList.h"

struct DictIndex {
    // Key (the text between `["` and `"] = "`) to the first line that holds its entry.
    // The views point into the indexed list.
    std::unordered_map<std::string_view, int> firstLine;
    bool built = false;
    // What the index was built from; a list that no longer matches is searched directly.
    const TStringList* source = nullptr;
    int lineCount = 0;
    const char* firstData = nullptr;
};

void BuildDictIndex(DictIndex& index, const TStringList& lines);
void DropDictIndex(DictIndex& index);
// True while the index still describes lines.
bool DictIndexValidFor(const DictIndex& index, const TStringList& lines);
