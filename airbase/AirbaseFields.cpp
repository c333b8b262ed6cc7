/*
 * Splits airbase file lines at ';' and pads airbase names into fixed-width coordinate keys,
 * counting UTF-8 characters rather than bytes.
 */
#include "AirbaseFields.h"

#include "SysUtils.h"

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    if (line.empty()) return fields;
    size_t start = 0;
    for (;;) {
        size_t semi = line.find(';', start);
        if (semi == std::string_view::npos) {
            // The text after the last ';' is always a field, so "1;2;" yields three fields, the
            // last one empty.
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, semi - start));
        start = semi + 1;
    }
}

std::string PadAirbaseKey(std::string_view name) {
    constexpr size_t keyWidth = 35;
    const size_t characters = Utf8Length(name);
    std::string key(name);
    if (characters < keyWidth) key.append(keyWidth - characters, ' ');
    return key;
}
