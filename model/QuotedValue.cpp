/*
 * Cuts the quoted value after a key out of the cursor line, using the 1-based positions of Pos and
 * Copy.
 */
#include "QuotedValue.h"

#include "SysUtils.h"

std::string QuotedValueAfterKey(const ScanState& s, std::string_view key) {
    std::string_view line = s.currentLine;
    int p = Pos(key, line);
    if (p == 0) return std::string();
    int keyLength = static_cast<int>(key.size());
    // For key"value", found at column 1 the count is 11-1-3-2 = 5, copied from column 5, giving
    // value.
    int count = static_cast<int>(line.size()) - p - keyLength - 2;
    return Copy(line, p + keyLength + 1, count);
}
