/*
 * Tests the number conversions: integer and float parsing with a Try form that returns false and a
 * throwing form that raises EConvertError, and fixed float formatting at precision seven. Each
 * test walks a table of cases. Tests that change FormatSettings().DecimalSeparator set it back to
 * '.' at their end, since the change would otherwise stay for the tests that follow.
 */
#include <gtest/gtest.h>

#include "SysUtils.h"

TEST(Numbers, StrToInt) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12},
        {"  -7", true, -7},
        {"+0042", true, 42},
        {"$FF", true, 255},
        {"0x10", true, 16},
        {"x1F", true, 31},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {"12 ", false, 0},
        {"1.5", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
    };
    // "$FFFFFFFF" is expected as -1, so hex text fills the 32 bits as two's complement, while
    // decimal 2147483648 is out of range and must fail.
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            // Every case Try rejects must also make the throwing form raise, never return a value.
            EXPECT_THROW(StrToInt(c.text), EConvertError) << c.text;
        }
    }
}

TEST(Numbers, StrToFloatReadsPointWhateverTheLocale) {
    // A comma here shows that parsing ignores the setting: "1.5" still reads and "1,5" fails.
    FormatSettings().DecimalSeparator = ',';
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},  {" -2.25 ", true, -2.25},  {"+3", true, 3},
        {"1e3", true, 1000}, {"-1.5E-2", true, -0.015}, {".5", true, 0.5},
        {"5.", true, 5},     {"1,5", false, 0},         {"", false, 0},
        {"nan", false, 0},   {"inf", false, 0},         {"1e", false, 0},
        {"0x10", false, 0},  {"1.2.3", false, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        } else {
            EXPECT_THROW(StrToFloat(c.text), EConvertError) << c.text;
        }
    }
    FormatSettings().DecimalSeparator = '.';
}

TEST(Numbers, FloatToStrFFixedPrecisionSeven) {
    struct Case {
        double value;
        int digits;
        char sep;
        const char* expected;
    } cases[] = {
        {127.5, 2, '.', "127.50"},
        {127.5, 2, ',', "127,50"},
        {0, 2, '.', "0.00"},
        {-0.001, 2, '.', "0.00"},
        {123456.789, 2, '.', "123456.80"},
        {1234567.891, 2, '.', "1234568.00"},
        {1234.4, 0, '.', "1234"},
        {-56789.7, 0, '.', "-56790"},
        {12345678, 0, '.', "1.234568E+007"},
        {2.5, 3, ',', "2,500"},
    };
    // Precision seven counts significant digits: 123456.789 rounds to 123456.8, then pads to two
    // decimals; 12345678 has eight integer digits, so the output switches to exponent form.
    for (const Case& c : cases) {
        FormatSettings().DecimalSeparator = c.sep;
        EXPECT_EQ(FloatToStrF(c.value, TFloatFormat::ffFixed, 7, c.digits), c.expected) << c.value;
    }
    FormatSettings().DecimalSeparator = '.';
}
