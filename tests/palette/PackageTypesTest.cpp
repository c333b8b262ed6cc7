// The type information of the package's enumerations: every value reads back its own name,
// and a number outside a type has none.
#include <gtest/gtest.h>

#include "PackageTypes.h"

// Each case pairs the name EnumName returns for a value with that value's identifier as written.
// The table covers every value of the seven enumerations checked below.
TEST(PackageTypes, EveryValueNamesItself) {
    struct Case {
        std::string got;
        const char* name;
    } cases[] = {
        {EnumName(dirRight), "dirRight"},   {EnumName(dirLeft), "dirLeft"},
        {EnumName(ppTop), "ppTop"},         {EnumName(ppRight), "ppRight"},
        {EnumName(ppBottom), "ppBottom"},   {EnumName(ppLeft), "ppLeft"},
        {EnumName(ledAuto), "ledAuto"},     {EnumName(ledManual), "ledManual"},
        {EnumName(ledLeft), "ledLeft"},     {EnumName(ledTop), "ledTop"},
        {EnumName(ledRight), "ledRight"},   {EnumName(ledBottom), "ledBottom"},
        {EnumName(ledGreen), "ledGreen"},   {EnumName(ledRed), "ledRed"},
        {EnumName(ledBlue), "ledBlue"},     {EnumName(ledYellow), "ledYellow"},
        {EnumName(numInt), "numInt"},       {EnumName(numDouble), "numDouble"},
        {EnumName(dspNormal), "dspNormal"}, {EnumName(dspHex), "dspHex"},
        {EnumName(dspExp), "dspExp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.name);
}

// Each cast is one past the last named value of its type, except led_colors, which uses 255. An
// unnamed number yields an empty name rather than an error.
TEST(PackageTypes, NumberOutsideTheTypeHasNoName) {
    EXPECT_EQ(EnumName(static_cast<eAxisDir>(2)), "");
    EXPECT_EQ(EnumName(static_cast<PanelPosition>(4)), "");
    EXPECT_EQ(EnumName(static_cast<led_modi>(2)), "");
    EXPECT_EQ(EnumName(static_cast<led_align>(4)), "");
    EXPECT_EQ(EnumName(static_cast<led_colors>(255)), "");
    EXPECT_EQ(EnumName(static_cast<numType>(2)), "");
    EXPECT_EQ(EnumName(static_cast<numDisplay>(3)), "");
}
