/*
 * Maps each package enumeration value to its declared name through a per-type static table of
 * names in declaration order, with one shared bounds check.
 */
#include "PackageTypes.h"

#include <cstddef>

namespace {
// A byte read from a stream or cast from a number may lie outside the type.
template <std::size_t N>
std::string NameAt(const char* const (&names)[N], unsigned value) {
    // The index is the enumerator's numeric value, so each table must list names in declaration
    // order; for eAxisDir, value 1 gives names[1] "dirLeft" and value 2 fails value < N and yields
    // an empty string.
    return value < N ? names[value] : "";
}
}  // namespace

std::string EnumName(eAxisDir value) {
    static const char* const names[] = {"dirRight", "dirLeft"};
    return NameAt(names, value);
}

std::string EnumName(PanelPosition value) {
    static const char* const names[] = {"ppTop", "ppRight", "ppBottom", "ppLeft"};
    return NameAt(names, value);
}

std::string EnumName(led_modi value) {
    static const char* const names[] = {"ledAuto", "ledManual"};
    return NameAt(names, value);
}

std::string EnumName(led_align value) {
    static const char* const names[] = {"ledLeft", "ledTop", "ledRight", "ledBottom"};
    return NameAt(names, value);
}

std::string EnumName(led_colors value) {
    static const char* const names[] = {"ledGreen", "ledRed", "ledBlue", "ledYellow"};
    return NameAt(names, value);
}

std::string EnumName(numType value) {
    static const char* const names[] = {"numInt", "numDouble"};
    return NameAt(names, value);
}

std::string EnumName(numDisplay value) {
    static const char* const names[] = {"dspNormal", "dspHex", "dspExp"};
    return NameAt(names, value);
}
