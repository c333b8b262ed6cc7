// Fields of the overview CSV: every field is closed by ";". A field that holds ";" or
// begins with a double quote is written in double quotes, inner quotes doubled, so a name
// can never shift the columns; every other field is written as it is.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

inline bool CsvFieldNeedsQuotes(std::string_view field) {
    return field.find(';') != std::string_view::npos || (!field.empty() && field[0] == '"');
}

// Appends the field without its closing ";".
inline void AppendFieldText(std::string& row, std::string_view field) {
    if (!CsvFieldNeedsQuotes(field)) {
        row += field;
        return;
    }
    row += '"';
    for (char c : field) {
        if (c == '"') row += '"';
        row += c;
    }
    row += '"';
}

// Appends the field and its closing ";".
inline void AppendField(std::string& row, std::string_view field) {
    AppendFieldText(row, field);
    row += ';';
}

inline std::string CsvField(std::string_view field) {
    std::string out;
    AppendFieldText(out, field);
    return out;
}

// Plain decimal, minus sign when negative, no padding.
inline void AppendInt(std::string& row, long long value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    row.append(buf, r.ptr);
}
