// Text, number, date and file-name helpers with the semantics the programs rely on:
// 8-bit texts are std::string bytes, positions are 1-based, conversions raise.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is no number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// Reading a line list past its end.
class EStringListError : public Exception {
  public:
    using Exception::Exception;
};

// Out-of-range element access of the record containers.
class EOutOfRange : public Exception {
  public:
    using Exception::Exception;
};

// --- Texts -------------------------------------------------------------------------------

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

// --- Numbers -----------------------------------------------------------------------------

std::string IntToStr(long long value);

// Leading blanks, optional sign, decimal digits or a hexadecimal number after "$", "x",
// "X", "0x" or "0X"; nothing may follow. Must fit 32 bits. Raises EConvertError.
int StrToInt(std::string_view text);
int StrToIntDef(std::string_view text, int fallback);
bool TryStrToInt(std::string_view text, int& value);

// Numbers in mission and data files always use "." whatever the locale. Leading and
// trailing blanks, optional sign, digits with at most one ".", optional exponent.
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);

// The user's number and date format. The decimal separator (LC_NUMERIC), the date and time
// formats with their separators, AM/PM texts and the month and day names (LC_TIME) come from
// the locale, texts in UTF-8; tests may set them. In the formats "/" stands for DateSeparator
// and ":" for TimeSeparator.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char DateSeparator = '-';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "yyyy-mm-dd";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string LongMonthNames[12] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
    std::string ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string LongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};
};
TFormatSettings& FormatSettings();
// Re-reads the user's locale into FormatSettings().
void LoadUserFormatSettings();

// A locale's C-library formats (as nl_langinfo gives them, in UTF-8): the date (D_FMT), the
// time (T_FMT), the 12-hour time that "%r" stands for (T_FMT_AMPM) and the AM/PM texts.
struct TLocaleTimeFormats {
    std::string date, time, time12, am, pm;
};
// Sets ShortDateFormat and LongTimeFormat with their separators and the AM/PM texts from
// them, as far as FormatDateTime can show them: what it cannot (a time zone, a week number) is
// left out, a 12-hour time without AM/PM texts shows 24 hours, and a format that keeps no
// field of its own leaves the one settings holds.
void ApplyLocaleTimeFormats(TFormatSettings& settings, const TLocaleTimeFormats& formats);

enum class TFloatFormat { ffFixed, ffGeneral };

// The run-time library's fixed form: rounded to `precision` significant digits, written
// with `digits` decimals and the user's separator; a value with more integer digits than
// `precision` comes out in scientific form.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// Shortest general form with the user's separator.
std::string FloatToStr(double value);

// --- Dates -------------------------------------------------------------------------------

// Days since 30 December 1899, the time of day as the fraction.
using TDateTime = double;

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second);
TDateTime UnixToDateTime(long long seconds);  // seconds in local time of day
TDateTime Now();

// Subset: yyyy yy mmmm mmm mm m dddd (day name) ddd dd d hh h nn n ss s zzz, am/pm and ampm
// (TimeAMString/TimePMString), with either of which hours count 12; "c" (short date and long
// time), "ddddd" (short date), "tt" (long time), quoted literals and separators "/" ":".
std::string FormatDateTime(std::string_view format, TDateTime value);

// --- File names and files ----------------------------------------------------------------

// Path up to and including the last "/"; "" when none.
std::string ExtractFilePath(std::string_view path);
// What follows the last separator.
std::string ExtractFileName(std::string_view path);
// Extension with its dot, "" when none.
std::string ExtractFileExt(std::string_view path);
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string IncludeTrailingPathDelimiter(std::string_view path);
// Without its trailing "/" (all of them), except that the root stays "/".
std::string ExcludeTrailingPathDelimiter(std::string_view path);

bool FileExists(const std::string& path);       // regular file (after links)
bool DirectoryExists(const std::string& path);  // directory (after links)

// Full path of the running executable, its folder with a trailing "/".
std::string ApplicationExeName();
std::string ApplicationFolder();
