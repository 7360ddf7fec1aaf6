/*
 * Compares formatNumber with the exact text expected for single-precision values: a space or minus
 * sign in front, a space behind, and no zero before the point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "presentation/errors.h"
#include "presentation/number_format.h"

namespace shootz::testing {
namespace {

struct FormatCase {
    float value;
    const char* printed;
};

TEST(NumberFormat, SignPositionDigitsAndTrailingSpace) {
    // Negative zero prints like zero. A value keeps the plain form while seven digits are enough
    // to write it, so 9999999 is still plain.
    const FormatCase cases[] = {
        {0, " 0 "},
        {-0.0f, " 0 "},
        {-1, "-1 "},
        {99, " 99 "},
        {3, " 3 "},
        {-12, "-12 "},
        {0.5f, " .5 "},
        {2.5f, " 2.5 "},
        {-0.25f, "-.25 "},
        {0.1f, " .1 "},
        {1.0f / 3.0f, " .3333333 "},
        {123.456f, " 123.456 "},
        {12345.67f, " 12345.67 "},
        {32767, " 32767 "},
        {-32768, "-32768 "},
        {500.5f, " 500.5 "},
        {1234567, " 1234567 "},
        {9999999, " 9999999 "},
        {0.0000001f, " .0000001 "},  // seven digits after the point still fit
    };
    for (const FormatCase& c : cases) EXPECT_EQ(formatNumber(c.value), c.printed) << c.value;
}

TEST(NumberFormat, MoreThanSevenDigitsTakeTheExponentForm) {
    // What counts is the digits to be written out: 10000000 needs eight, and .00000015 needs eight
    // after the point, though its exponent form shows two. 12345678 is rounded to seven digits,
    // 1.234568.
    const FormatCase cases[] = {
        {10000000, " 1E+07 "},
        {-10000000, "-1E+07 "},
        {12345678, " 1.234568E+07 "},
        {100000000, " 1E+08 "},
        {1.5e10f, " 1.5E+10 "},
        {1e20f, " 1E+20 "},
        {0.00000001f, " 1E-08 "},
        {0.00000015f, " 1.5E-07 "},
        {-2.5e-9f, "-2.5E-09 "},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(formatNumber(c.value), c.printed) << c.value;
}

TEST(NumberFormat, NoFormForInfinityOrNaN) {
    EXPECT_THROW(formatNumber(std::numeric_limits<float>::infinity()), IllegalFunctionCall);
    EXPECT_THROW(formatNumber(std::nanf("")), IllegalFunctionCall);
}

}  // namespace
}  // namespace shootz::testing
