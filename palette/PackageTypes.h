// Enumerations of the component package's other units, which contribute no component.
#pragma once

#include <cstdint>

enum eAxisDir : std::uint8_t { dirRight, dirLeft };
enum PanelPosition : std::uint8_t { ppTop, ppRight, ppBottom, ppLeft };
enum led_modi : std::uint8_t { ledAuto, ledManual };
enum led_align : std::uint8_t { ledLeft, ledTop, ledRight, ledBottom };
enum led_colors : std::uint8_t { ledGreen, ledRed, ledBlue, ledYellow };
enum numType : std::uint8_t { numInt, numDouble };
enum numDisplay : std::uint8_t { dspNormal, dspHex, dspExp };
