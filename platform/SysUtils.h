// Text, number, date and file-name helpers with the semantics the programs rely on:
// 8-bit texts are std::string bytes, positions are 1-based, conversions raise. One include
// for them all; each kind lives in its own unit.
#pragma once

#include "DateTime.h"
#include "Exceptions.h"
#include "FileNames.h"
#include "FormatSettings.h"
#include "Numbers.h"
#include "Text.h"
