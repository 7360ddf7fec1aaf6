// Numbers people type: ordinary decimals, the whole word, and the time of
// day of the runner's --clock and the page's ?clock=.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "presentation/host/decimal_number.h"

namespace shootz::testing {
namespace {

TEST(DecimalNumber, OnlyOrdinaryDecimalsAreTakenWhole) {
    struct Case {
        std::string word;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0", 0},      {"12", 12},    {"-12", -12},  {"007", 7},   {"2.5", 2.5}, {"-0.5", -0.5},
        {"", {}},      {"-", {}},     {"+5", {}},    {" 5", {}},   {"5 ", {}},   {".5", {}},
        {"5.", {}},    {"1e3", {}},   {"1E3", {}},   {"0x10", {}}, {"inf", {}},  {"nan", {}},
        {"--5", {}},   {"5-", {}},    {"1.2.3", {}}, {"1,5", {}},  {"\xd9\xa5", {}},
        {std::string("5\0xyz", 5), {}},
        {std::string(400, '9'), {}},  // written right, but too large for a double
    };
    for (const Case& c : cases) EXPECT_EQ(decimalNumber(c.word), c.value) << '"' << c.word << '"';
    EXPECT_TRUE(isDecimalNumber(std::string(400, '9')));
}

TEST(DecimalNumber, ATimeOfDayIsFromMidnightToJustBeforeTheNext) {
    struct Case {
        const char* word;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"0", 0},      {"1000", 1000}, {"86399.5", 86399.5}, {"-0", 0},
        {"86400", {}}, {"-1", {}},     {"abc", {}},          {"nan", {}}, {"1e999", {}}, {"", {}}, {"43200s", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(secondsSinceMidnight(c.word), c.seconds) << '"' << c.word << '"';
}

}  // namespace
}  // namespace shootz::testing
