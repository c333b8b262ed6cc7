// Dates as the run-time library holds them, and their text in the user's formats.
#pragma once

#include <string>
#include <string_view>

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

// The run-time library's default date and time text: short date, a blank and the long
// time; the time is left out at exactly midnight.
std::string DateTimeToStr(TDateTime value);
