#include "presentation/host/decimal_number.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace shootz {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from `at` on; returns where they end.
std::size_t skipDigits(std::string_view word, std::size_t at) {
    while (at < word.size() && isDigit(word[at])) ++at;
    return at;
}

}  // namespace

bool isDecimalNumber(std::string_view word) {
    std::size_t at = word.starts_with('-') ? 1 : 0;
    const std::size_t whole = skipDigits(word, at);
    if (whole == at) return false;
    if (whole == word.size()) return true;
    if (word[whole] != '.') return false;
    const std::size_t fraction = skipDigits(word, whole + 1);
    return fraction > whole + 1 && fraction == word.size();
}

std::optional<double> decimalNumber(std::string_view word) {
    if (!isDecimalNumber(word)) return std::nullopt;
    // Nothing but digits, a sign and a point: strtod reads it all, in the
    // "C" locale the programs keep.
    const std::string text(word);
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> secondsSinceMidnight(std::string_view word) {
    std::optional<double> seconds = decimalNumber(word);
    if (!seconds || *seconds < 0 || *seconds >= 86400) return std::nullopt;
    return seconds;
}

}  // namespace shootz
