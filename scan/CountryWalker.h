// Reading one numbered country entry of a coalition's country table into a country record.
// Each reader raises EMissingEndLine, on the line where its block began, when an end marker
// of outer, or a key or end line as far left as the block's own (the next entry's header, the
// next category's key), comes before the block's end marker.
#pragma once

#include "AirbaseData.h"
#include "BlockFence.h"
#include "MizCountry.h"
#include "ScanState.h"

// Starts on the line after the entry header [n]; returns on the line holding
// "}, -- end of [n]", having added the country's units to totalUnits. A country without a
// name line at its key column is named "empty". entryColumn is the 0-based column of the
// header's "[", where the entry's end marker begins; -1 when unknown.
TMizCountry ParseCountry(ScanState& s, AirbaseData& ab, int n, const BlockFence* outer = nullptr,
                         int entryColumn = -1);
// Starts on the category key line; returns on the category's end marker with the block's
// groups appended to country.
TMizCountry ParseCategory(ScanState& s, AirbaseData& ab, int category, TMizCountry country,
                          const BlockFence* outer = nullptr);
// Starts on the `["group"] =` line; returns on `}, -- end of ["group"]` with every group of
// the list numbered and appended to country.
TMizCountry ParseGroupList(ScanState& s, AirbaseData& ab, int category, TMizCountry country,
                           const BlockFence* outer = nullptr);
