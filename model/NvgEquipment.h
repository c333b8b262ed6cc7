// Whether an aircraft unit carries night-vision equipment, by its type.
#pragma once

#include <array>
#include <string_view>

#include "ScanState.h"

// The aircraft types whose night-vision fit can be told from the mission text.
extern const std::array<std::string_view, 9> nvgAircraftTypes;

// True when type is one of nvgAircraftTypes and its night-vision property line stands on
// the line under the cursor or on one of the 19 lines above it.
bool HasNvgEquipment(const ScanState& s, std::string_view type);
