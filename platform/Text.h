// 8-bit texts as std::string bytes, positions 1-based as the run-time library counts them;
// UTF-8 where a character matters.
#pragma once

#include <string>
#include <string_view>

// 1-based position of the first occurrence of needle in text; 0 when absent or empty.
int Pos(std::string_view needle, std::string_view text);
// 1-based position of needle at or after 1-based offset; 0 when absent.
int PosEx(std::string_view needle, std::string_view text, int offset);

// Count characters from 1-based index; clamps like the run-time library does: an index
// below 1 counts from 1, a count past the end stops at the end, a count below 1 gives "".
std::string Copy(std::string_view text, int index, int count);
inline std::string SubString(std::string_view text, int index, int count) {
    return Copy(text, index, count);
}

// Trimming drops every byte up to and including the blank (compared as unsigned, so
// UTF-8 bytes above 127 stay).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

std::string LowerCase(std::string_view text);  // ASCII only
std::string UpperCase(std::string_view text);  // ASCII only
// Appends the character's UTF-8 bytes.
void AppendUtf8(std::string& out, char32_t cp);
// The characters of a UTF-8 text, and its first count characters, never cut inside one: a byte
// that continues a sequence belongs to the character before it.
size_t Utf8Length(std::string_view text);
std::string Utf8Prefix(std::string_view text, size_t count);

// Upper case by the user's locale (LC_CTYPE), letters beyond ASCII too, over the text's UTF-8
// characters; bytes that are no UTF-8 stay as they are.
std::string AnsiUpperCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);

// Replaces the first occurrence of from by to; the text is unchanged when from is absent.
std::string ReplaceFirst(std::string_view text, std::string_view from, std::string_view to);

bool StartsStr(std::string_view prefix, std::string_view text);
bool EndsStr(std::string_view suffix, std::string_view text);
