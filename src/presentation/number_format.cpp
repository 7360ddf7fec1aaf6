/*
 * Prints a number by letting snprintf round it to seven digits in scientific form, then laying
 * those digits out again as a whole number, a plain decimal or an exponent form.
 */
#include "presentation/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "presentation/errors.h"

namespace shootz {

std::string formatNumber(float value) {
    // An infinity or a NaN has no printed form: no game value ever is one.
    if (!std::isfinite(value)) illegalFunctionCall();
    std::string sign = std::signbit(value) && value != 0.0f ? "-" : " ";
    double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0.0) return " 0 ";

    // Seven significant digits, correctly rounded from the single's exact value.
    char scientific[32];
    // The text looks like 1.234567e-02: first digit at 0, six more from 2, signed exponent from 9.
    std::snprintf(scientific, sizeof scientific, "%.6e", magnitude);
    std::string digits;
    digits += scientific[0];
    digits.append(scientific + 2, 6);
    int exponent = std::atoi(scientific + 9);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    int count = static_cast<int>(digits.size());
    // Digits needed after the point; zero or less means a whole number. 0.001234 has 4 digits and
    // exponent -3, so it needs 6 and prints as .001234, while 0.01234567 needs 8 and becomes
    // 1.234567E-02.
    int decimalsNeeded = count - 1 - exponent;
    std::string body;
    if (exponent >= 7 || decimalsNeeded > 7) {
        body = digits.substr(0, 1);
        if (count > 1) body += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        body += tail;
    } else if (exponent < 0) {
        body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        body = digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        body = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." + digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return sign + body + " ";
}

}  // namespace shootz
