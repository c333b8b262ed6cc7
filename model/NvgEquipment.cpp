/*
 * Pairs each night-vision aircraft type with the property line that marks the fit, by position in
 * two arrays of nine. HasNvgEquipment finds the type's position and hands its line to
 * FoundInLastLines.
 */
#include "NvgEquipment.h"

const std::array<std::string_view, 9> nvgAircraftTypes = {
    "FA-18C_hornet", "F-16C_50",      "AV8BNA", "F-15ESE",   "M-2000C",
    "Mi-24P",        "AH-64D_BLK_II", "A-4E-C", "F-4E-45MC",
};

// The property line that means night vision is fitted, in the order of nvgAircraftTypes.
static constexpr std::array<std::string_view, 9> kNvgPropertyLines = {
    "[\"HelmetMountedDevice\"] = 2,", "[\"HelmetMountedDevice\"] = 2,",
    "[\"MountNVG\"] = true,",         "[\"MountNVG\"] = true,",
    "[\"LoadNVGCase\"] = true,",      "[\"PilotNVG\"] = true,",
    "[\"PltNVG\"] = true,",           "[\"Night_Vision\"] = true,",
    "[\"IsNvgAllowed\"] = true,",
};

// An unlisted type gives false without reading the mission. For a listed type, the first match
// decides, and FoundInLastLines gives the answer.
bool HasNvgEquipment(const ScanState& s, std::string_view type) {
    for (size_t i = 0; i < nvgAircraftTypes.size(); ++i)
        if (type == nvgAircraftTypes[i]) return FoundInLastLines(s, kNvgPropertyLines[i]);
    return false;
}
