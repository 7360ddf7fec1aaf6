// Typed lines: the input's text is typed key by key into readLine, a byte
// 0xE0 and the byte after it as one extended key (character 0 and a scan
// code). Keys come in bursts of what the type-ahead buffer holds, each time
// readLine waits. After the text come Enter and, for a number, "0" and Enter,
// so that "Redo from start" always ends. Settings bytes: flags (1: a text
// line, else a number; 2: the 640x480 screen), the text row and column to
// start at, the text colour.
//
// Besides the sanitizers' checks: a single line of printable characters
// comes back as typed, and one that is a whole number in 16 bits as that
// number (out of range it overflows, and the "0" that follows is taken).
#include <deque>
#include <optional>
#include <string>

#include "fuzz_input.h"

namespace {

using namespace shootz;

std::deque<std::string> keystrokes(std::string_view text) {
    std::deque<std::string> keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<std::uint8_t>(text[i]) == 0xE0 && i + 1 < text.size())
            keys.push_back(std::string(1, '\0') + text[++i]);
        else
            keys.push_back(std::string(1, text[i]));
    }
    return keys;
}

bool printable(std::string_view text) {
    for (char c : text)
        if (c < 32 || c > 126) return false;
    return text.size() <= LongestTypedLine;
}

// The value of spaces, an optional sign, at most nine digits and spaces.
std::optional<long> wholeNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    long value = 0;
    int digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
        if (digits < 9) value = value * 10 + (text[at] - '0');
    while (at < text.size() && text[at] == ' ') ++at;
    if (digits == 0 || digits > 9 || at != text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    HeadlessPlatform& host = fuzz::freshHost();
    const std::uint8_t flags = input.byte();
    const LineKind kind = (flags & 1) ? LineKind::Text : LineKind::Number;
    setScreenMode((flags & 2) ? ScreenMode::MODE_640X480_16 : ScreenMode::MODE_320X200_256);
    const ModeGeometry& g = currentGeometry();
    const int row = 1 + input.byte() % g.rows, column = 1 + input.byte() % g.columns;
    moveTextCursor(row, column);
    setColour(input.byte(15) % g.colours);

    std::deque<std::string> keys = keystrokes(input.text);
    keys.push_back("\r");
    if (kind == LineKind::Number) {
        keys.push_back("0");
        keys.push_back("\r");
    }
    host.onCheckpoint = [&keys] {
        if (!waitingInReadLine() || keystrokesWaiting() > 0) return;
        // Waiting with every key typed: readLine would never return.
        FUZZ_CHECK(!keys.empty());
        while (!keys.empty() && keystrokesWaiting() < TypeAheadCapacity) {
            typeKeystroke(keys.front());
            keys.pop_front();
        }
    };
    TypedLine line = readLine(kind);
    host.onCheckpoint = nullptr;  // the keys it types are gone with this input
    FUZZ_CHECK(line.text.size() <= LongestTypedLine);
    for (char c : line.text) FUZZ_CHECK(static_cast<std::uint8_t>(c) >= 32 && c != 127);
    if (printable(input.text)) {
        if (kind == LineKind::Text) FUZZ_CHECK(line.text == input.text);
        if (std::optional<long> n = wholeNumber(input.text); n && kind == LineKind::Number)
            FUZZ_CHECK(line.number == ((*n >= -32768 && *n <= 32767) ? *n : 0));
    }
    const ScreenState& s = screenState();
    FUZZ_CHECK(s.textRow >= 1 && s.textRow <= g.rows);
    FUZZ_CHECK(s.textColumn >= 1 && s.textColumn <= g.columns + 1);
    return 0;
}
