// Integers and decimal numbers to and from text: mission and data files write "." always,
// the user sees the locale's decimal separator.
#pragma once

#include <string>
#include <string_view>

#include "Exceptions.h"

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

enum class TFloatFormat { ffFixed, ffGeneral };

// The run-time library's fixed form: rounded to `precision` significant digits, written
// with `digits` decimals and the user's separator; a value with more integer digits than
// `precision` comes out in scientific form.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// Shortest general form with the user's separator.
std::string FloatToStr(double value);
