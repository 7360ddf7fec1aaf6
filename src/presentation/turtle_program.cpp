/*
 * Turns a turtle string into a list of TurtleStep values and remembers lists by their text. One
 * Reader moves through the string from command to command, carrying its position and the number of
 * "=" met so far. A fault is not raised while reading but becomes a last Fail step, left to
 * whoever runs the list.
 */
#include "presentation/turtle_program.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace shootz {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr int MaxDigits = 4;
constexpr int MaxDigitsAtEnd = 5;

struct Reader {
    std::string_view text;
    std::size_t at = 0;
    int references = 0;

    void skipBlanks() {
        while (at < text.size() && isBlank(text[at])) ++at;
    }
    // Moves past blanks as a side effect, and peek() goes through here; that is how "1 2" reads as
    // 12 and why text[at] can be used right after a peek() that found a character.
    bool atEnd() {
        skipBlanks();
        return at == text.size();
    }
    char peek() { return atEnd() ? '\0' : text[at]; }

    // A number: an optional sign and digits, or "=". Empty when none can be read.
    std::optional<TurtleArgument> number() {
        if (peek() == '=') {
            ++at;
            // Numbered across the whole string: S=TA= gives index 0 to the scale and 1 to the
            // angle.
            return TurtleArgument{true, references++};
        }
        bool negative = false;
        if (peek() == '+' || peek() == '-') {
            negative = text[at] == '-';
            ++at;
        }
        int value = 0, digits = 0;
        while (isDigit(peek())) {
            // Longer numbers are refused below; stop adding before they could overflow.
            if (digits < MaxDigitsAtEnd) value = value * 10 + (text[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0) return std::nullopt;
        // 12345 is taken at the end of the string, even with blanks after it, but refused in
        // R12345U1; six digits are refused anywhere.
        if (digits > MaxDigits && !(digits == MaxDigitsAtEnd && atEnd())) return std::nullopt;
        return TurtleArgument{false, negative ? -value : value};
    }

    // A move's count: 1 when a letter or the end of the string follows.
    std::optional<TurtleArgument> count() {
        if (atEnd() || isLetter(peek())) return TurtleArgument{false, 1};
        return number();
    }
};

struct MoveDirection {
    char letter;
    std::int8_t x, y;
};

constexpr MoveDirection Moves[] = {
    {'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0}, {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1},
};

const MoveDirection* moveFor(char letter) {
    for (const MoveDirection& m : Moves)
        if (m.letter == letter) return &m;
    return nullptr;
}

// Lets cache.find take a string_view without building a std::string first.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The game draws about twenty different strings; anything beyond this is a
// test or a script feeding strings of its own.
constexpr std::size_t CacheLimit = 256;

}  // namespace

std::vector<TurtleStep> readTurtleProgram(std::string_view commands) {
    std::vector<TurtleStep> program;
    Reader reader{commands};
    auto fail = [&program] { program.push_back(TurtleStep{TurtleOp::Fail, 0, 0, {}}); };
    while (!reader.atEnd()) {
        char letter = upper(reader.text[reader.at++]);
        TurtleStep step;
        std::optional<TurtleArgument> argument;
        if (const MoveDirection* move = moveFor(letter)) {
            step = {TurtleOp::Move, move->x, move->y, {}};
            argument = reader.count();
        } else if (letter == 'B') {
            program.push_back({TurtleOp::Blank, 0, 0, {}});
            continue;
        } else if (letter == 'C') {
            step.op = TurtleOp::Colour;
            argument = reader.number();
        } else if (letter == 'S') {
            step.op = TurtleOp::Scale;
            argument = reader.number();
        } else if (letter == 'T' && upper(reader.peek()) == 'A') {
            ++reader.at;
            step.op = TurtleOp::Angle;
            argument = reader.number();
        }
        // An unknown letter leaves the argument empty, just as a missing number does: R5X9U2 gives
        // a move by 5 and then Fail, and U2 is not read.
        if (!argument) {
            fail();
            break;
        }
        step.argument = *argument;
        program.push_back(step);
    }
    return program;
}

const std::vector<TurtleStep>& cachedTurtleProgram(std::string_view commands) {
    // A cache, not game state: it only saves reading a string again.
    static std::unordered_map<std::string, std::vector<TurtleStep>, StringHash, std::equal_to<>> cache;
    auto found = cache.find(commands);
    if (found != cache.end()) return found->second;
    // Clearing destroys lists handed out earlier, so a caller must be done with its reference
    // before asking for another string. Growth of the map alone would not move them.
    if (cache.size() >= CacheLimit) cache.clear();
    return cache.emplace(std::string(commands), readTurtleProgram(commands)).first->second;
}

}  // namespace shootz
