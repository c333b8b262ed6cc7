// Enumerations of the component package's other units, which contribute no component, with
// their type information: each value's name read from the value.
#pragma once

#include <cstdint>
#include <string>

enum eAxisDir : std::uint8_t { dirRight, dirLeft };
enum PanelPosition : std::uint8_t { ppTop, ppRight, ppBottom, ppLeft };
enum led_modi : std::uint8_t { ledAuto, ledManual };
enum led_align : std::uint8_t { ledLeft, ledTop, ledRight, ledBottom };
enum led_colors : std::uint8_t { ledGreen, ledRed, ledBlue, ledYellow };
enum numType : std::uint8_t { numInt, numDouble };
enum numDisplay : std::uint8_t { dspNormal, dspHex, dspExp };

// The value's name as declared ("dirLeft"); empty for a number outside the type.
std::string EnumName(eAxisDir value);
std::string EnumName(PanelPosition value);
std::string EnumName(led_modi value);
std::string EnumName(led_align value);
std::string EnumName(led_colors value);
std::string EnumName(numType value);
std::string EnumName(numDisplay value);
