// Texts of the mission's dictionary, found by the line that opens their entry.
#pragma once

#include <string>
#include <string_view>

#include "ScanState.h"
#include "TMemo.h"

// The text that opens the entry of key: `["` key `"] = "`.
std::string DictNeedle(std::string_view key);

// "~ " and the one-line text of key, or "dunnow"; traces through AddLog.
std::string LookupDictKey(ScanState& s, std::string_view key);
// The one-line text of the entry opened by needle, or "--".
std::string LookupDictLine(ScanState& s, std::string_view needle);
// Appends the lines of the entry opened by needle to memo; nothing when there is none.
void FillMemoFromDict(ScanState& s, std::string_view needle, TMemo& memo);

// 0-based index of the first dictionary line holding needle, -1 when none. Uses the
// scan's index when it is built for the current lines.
int FindDictEntryLine(const ScanState& s, std::string_view needle);

// Builds the scan's index for the current dictionary and drops it again, on every way out.
class DictIndexScope {
  public:
    explicit DictIndexScope(ScanState& s);
    ~DictIndexScope();
    DictIndexScope(const DictIndexScope&) = delete;
    DictIndexScope& operator=(const DictIndexScope&) = delete;

  private:
    ScanState& s_;
};
