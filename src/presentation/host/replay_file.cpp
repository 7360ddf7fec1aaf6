/*
 * Turns the text of a replay into records, and records back into lines of text. On reading, a
 * LineFeed takes bytes in pieces, refuses those that are not plain text and hands each finished
 * line to its Reader, which checks the header and then the records against what came before them.
 * The first refusal stays in the Reader and stops the reading. LineFeed's finish has to come last:
 * it also refuses text that ends too early, and it gives back either the replay or the error.
 * Writing uses the same words for kinds and keystrokes as reading does, so the two directions must
 * change together.
 */
#include "presentation/host/replay_file.h"

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "presentation/host/decimal_number.h"
#include "presentation/keyboard.h"

namespace shootz {

namespace {

using Kind = ReplayRecord::Kind;

// The longest wait a record may ask for, in nanoseconds; exactly one day still passes.
constexpr std::int64_t DayNs = 86'400'000'000'000;

// kindNamed searches this list, so a kind left out of it could be written but would be refused as
// unknown when read back.
constexpr Kind EveryKind[] = {Kind::Time, Kind::Sound, Kind::Tick, Kind::Wait, Kind::Clock,
                              Kind::Key,  Kind::Quit,  Kind::Round, Kind::End, Kind::Stop};

// Gives the word for both directions: replayLine writes it and kindNamed compares with it.
// Changing a word makes replays already recorded unreadable.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Time: return "time";
        case Kind::Sound: return "sound";
        case Kind::Tick: return "tick";
        case Kind::Wait: return "wait";
        case Kind::Clock: return "clock";
        case Kind::Key: return "key";
        case Kind::Quit: return "quit";
        case Kind::Round: return "round";
        case Kind::End: return "end";
        case Kind::Stop: return "stop";
    }
    return "?";
}

// The kind a record's first word names, if any.
std::optional<Kind> kindNamed(std::string_view name) {
    for (Kind kind : EveryKind)
        if (name == kindName(kind)) return kind;
    return std::nullopt;
}

// The words after the kind each record has.
std::size_t wordsOf(Kind kind) {
    switch (kind) {
        case Kind::Clock:
        case Kind::Quit: return 2;
        case Kind::Round: return 5;
        default: return 3;
    }
}

// Within one call the records come in this order; an answer is a call of
// its own.
int rankInCall(Kind kind) {
    switch (kind) {
        case Kind::Round: return 0;
        case Kind::Clock: return 1;
        case Kind::Key: return 2;
        case Kind::Quit: return 3;
        default: return 4;
    }
}

// The keystrokes a key record names by a word.
struct NamedKey {
    std::string_view name;
    // A reference, so the string behind it must live as long as the table; that is why the space
    // in namedKeys is static too.
    const std::string& keystroke;
};

const std::array<NamedKey, 8>& namedKeys() {
    static const std::string space = " ";
    static const std::array<NamedKey, 8> named = {{
        {"space", space}, {"enter", KeyEnter}, {"esc", KeyEsc},   {"backspace", KeyBackspace},
        {"up", KeyUp},    {"down", KeyDown},   {"left", KeyLeft}, {"right", KeyRight},
    }};
    return named;
}

// A word of a line for a message: printable already (the reader refuses
// any other byte), cut when long.
std::string quoted(std::string_view word) {
    return "\"" + std::string(word.substr(0, 40)) + (word.size() > 40 ? "...\"" : "\"");
}

// Takes digits alone, without a sign. The limit of 18 digits keeps the sum from overflowing:
// 999999999999999999 is below the largest 64-bit value, about 9.22e18. Leading zeros pass, so
// "007" gives 7.
std::optional<std::int64_t> wholeNumber(std::string_view word) {
    if (word.empty() || word.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Wants exactly the form digestHex writes. Sixteen digits of four bits fill the 64 bits, so the
// shift loses nothing; a shorter word or an upper-case digit is refused.
std::optional<std::uint64_t> hexDigest(std::string_view word) {
    if (word.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : word) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

// Splits at every single space, so "a  b" gives "a", an empty word and "b", and a doubled or
// trailing space shows up as a wrong word count. Even an empty line gives one empty word, which is
// why callers may read words[0] unchecked. The words are views into `line` and last no longer than
// it does.
std::vector<std::string_view> wordsOfLine(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    for (;;) {
        std::size_t space = line.find(' ', at);
        words.push_back(line.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at));
        if (space == std::string_view::npos) return words;
        at = space + 1;
    }
}

// Reads the records one line after another, keeping what the next must
// agree with. Each step answers false once the replay is refused, `error`
// then saying why; nothing is read after that.
class Reader {
public:
    Replay replay;
    std::optional<ReplayError> error;

    // Returns false in every case, so that a check can refuse and leave in one statement.
    bool refuse(int line, std::string message) {
        error = ReplayError{line, std::move(message)};
        return false;
    }

    bool header(std::string_view line) {
        const std::vector<std::string_view> words = wordsOfLine(line);
        // Checked before the number of words, so that some other kind of file is told it is no
        // replay instead of getting a complaint about its spacing.
        if (words[0] != ReplayMagic)
            return refuse(1, "not a replay: the first line is not \"spronglehopper-replay FORMAT GAME HOST\"");
        if (words.size() != 4 || words[1].empty() || words[2].empty() || words[3].empty())
            return refuse(1, "the first line needs the format, the game's version and the host, one space apart");
        std::optional<std::int64_t> format = wholeNumber(words[1]);
        if (!format || *format != ReplayFormat)
            return refuse(1, "format " + quoted(words[1]) + " is not one this game reads (it reads format " +
                                 std::to_string(ReplayFormat) + ")");
        if (words[3] != "window" && words[3] != "headless" && words[3] != "browser")
            return refuse(1, "the host " + quoted(words[3]) + " is none of window, headless, browser");
        replay.gameVersion = words[2];
        replay.host = words[3];
        return true;
    }

    bool record(int number, std::string_view line) {
        const std::vector<std::string_view> words = wordsOfLine(line);
        const std::optional<Kind> kind = kindNamed(words[0]);
        if (!kind) return refuse(number, "unknown record " + quoted(words[0]));
        if (ended_) return refuse(number, "a record after the replay's " + std::string(kindName(last_.kind)));
        ReplayRecord r;
        r.kind = *kind;
        r.line = number;
        // Must come before any word past the first is read: the steps below index `words` without
        // looking at its size.
        if (words.size() != 1 + wordsOf(r.kind))
            return refuse(number, std::string(kindName(r.kind)) + " takes " + std::to_string(wordsOf(r.kind)) +
                                      " words after it, one space apart");
        // The order matters: the call and the clock are filled in first because order compares
        // them, and values runs last because it moves the match count on. The first failure skips
        // the rest.
        if (!number64(number, words[1], "call count", r.call) || !number64(number, words[2], "model clock", r.ns) ||
            !order(number, r) || !values(number, r, words))
            return false;
        replay.records.push_back(std::move(r));
        // Copied from the stored record, since `r` has just been moved from.
        last_ = replay.records.back();
        ended_ = last_.kind == Kind::End || last_.kind == Kind::Stop;
        return true;
    }

    bool finish(int lastLine) {
        if (!ended_) return refuse(lastLine, "the replay stops short: no end or stop record after this line");
        return true;
    }

private:
    bool number64(int number, std::string_view word, const char* what, std::int64_t& into) {
        std::optional<std::int64_t> value = wholeNumber(word);
        if (!value) return refuse(number, std::string("the ") + what + " " + quoted(word) + " is not a whole number");
        into = *value;
        return true;
    }

    // Calls and the clock only go forward; the records of one call keep
    // their order.
    bool order(int number, const ReplayRecord& r) {
        // The first record has nothing to agree with and may start at any call and clock.
        if (replay.records.empty()) return true;
        if (r.call < last_.call)
            return refuse(number, "goes back: call " + std::to_string(r.call) + " after call " +
                                      std::to_string(last_.call) + " of line " + std::to_string(last_.line));
        if (r.ns < last_.ns)
            return refuse(number, "goes back in time: " + std::to_string(r.ns) + " ns after " +
                                      std::to_string(last_.ns) + " ns of line " + std::to_string(last_.line));
        // A later call may begin with a record of any kind; the rules below are for records that
        // share a call.
        if (r.call != last_.call) return true;
        // A recording may stop in any call; an answer and the end are calls
        // of their own.
        bool fits = r.kind == Kind::Stop;
        // With round, clock, key, key, quit in one call the ranks go 0, 1, 2, 2, 3 and all fit; a
        // clock after a key would go from 2 to 1 and is refused. An answer shares its call with
        // nothing but a stop after it.
        if (!fits && !isAnswer(r.kind) && r.kind != Kind::End && !isAnswer(last_.kind))
            fits = rankInCall(r.kind) > rankInCall(last_.kind) || (r.kind == Kind::Key && last_.kind == Kind::Key);
        if (!fits)
            return refuse(number, std::string("a ") + kindName(r.kind) + " record cannot follow a " +
                                      kindName(last_.kind) + " record in the same call " + std::to_string(r.call));
        // If call 7 stands at 100 ns, a clock record may take it to 250 ns, and a key after that
        // in call 7 must then say 250 as well.
        if (r.ns != last_.ns && r.kind != Kind::Clock)
            return refuse(number, "the clock moves within call " + std::to_string(r.call) + " without a clock record");
        return true;
    }

    // Fills in the fields that belong to the record's kind, from the words after the call and the
    // clock.
    bool values(int number, ReplayRecord& r, const std::vector<std::string_view>& words) {
        switch (r.kind) {
            case Kind::Time: {
                std::optional<double> seconds = decimalNumber(words[3]);
                // 86400 and a little: a leap second's time of day.
                if (!seconds || *seconds < 0 || *seconds >= 86401)
                    return refuse(number, "the time of day " + quoted(words[3]) +
                                              " is not seconds since midnight, 0 <= SECONDS < 86401");
                r.seconds = *seconds;
                return true;
            }
            case Kind::Sound:
                if (words[3] != "on" && words[3] != "off")
                    return refuse(number, "sound is on or off, not " + quoted(words[3]));
                // Stored as 1 or 0 in the same number field that ticks, waits and matches use.
                r.value = words[3] == "on";
                return true;
            case Kind::Tick: return number64(number, words[3], "sound tick", r.value);
            case Kind::Wait:
                if (!number64(number, words[3], "wait", r.value)) return false;
                if (r.value > DayNs) return refuse(number, "a wait of more than a day");
                return true;
            case Kind::Clock:
            case Kind::Quit: return true;
            case Kind::Key:
                // An empty keystroke is how keystrokeNamed says that the word names no key.
                r.key = keystrokeNamed(words[3]);
                if (r.key.empty()) return refuse(number, quoted(words[3]) + " is not a key");
                return true;
            case Kind::Round: {
                if (!number64(number, words[3], "match", r.value) || !number64(number, words[4], "round", r.round))
                    return false;
                // Matches are counted from 1 as they begin, each with its round 1.
                const bool nextMatch = r.round == 1 && r.value == match_ + 1;
                // With match_ at 1, match 1 round 2 and match 2 round 1 both fit, while match 3
                // round 1 does not. The test for match_ > 0 refuses a "match 0" before any match
                // has begun.
                const bool sameMatch = r.round > 1 && r.value == match_ && match_ > 0;
                if (!nextMatch && !sameMatch)
                    return refuse(number, "round " + std::to_string(r.round) + " of match " +
                                              std::to_string(r.value) + " cannot follow match " +
                                              std::to_string(match_));
                match_ = r.value;
                return digestOf(number, words[5], r.digest);
            }
            case Kind::End:
            case Kind::Stop: return digestOf(number, words[3], r.digest);
        }
        return true;
    }

    bool digestOf(int number, std::string_view word, std::uint64_t& into) {
        std::optional<std::uint64_t> digest = hexDigest(word);
        if (!digest) return refuse(number, "the digest " + quoted(word) + " is not 16 lower-case hexadecimal digits");
        into = *digest;
        return true;
    }

    // The last accepted record; it means something only once `records` is no longer empty.
    ReplayRecord last_;
    // Set by an end or a stop: no record may follow one, and a replay without one is refused.
    bool ended_ = false;
    // The match of the latest round record, 0 before the first, so that the first one must be
    // match 1 round 1.
    std::int64_t match_ = 0;
};

}  // namespace

// Kinds that take up a whole call of their own; only a stop may share it.
bool isAnswer(ReplayRecord::Kind kind) {
    return kind == Kind::Time || kind == Kind::Sound || kind == Kind::Tick || kind == Kind::Wait;
}

std::string replayErrorReport(const std::string& file, const ReplayError& error) {
    return file + (error.line > 0 ? ":" + std::to_string(error.line) : std::string()) + ": " + error.message;
}

namespace {

// Lines as they come, in pieces of any size: only the line being read is
// held besides the records, so no input takes more than a replay may. Once
// refused, the rest is not looked at.
class LineFeed {
public:
    // Returns false once the replay is refused, and the caller can then stop reading. Messages
    // name number_ + 1 because number_ counts finished lines and the byte at hand belongs to the
    // next one.
    bool feed(std::string_view piece) {
        if (reader_.error) return false;
        // The whole piece is counted before its bytes are looked at, so the limit holds for any
        // way of cutting up the input.
        bytes_ += piece.size();
        if (bytes_ > LargestReplayBytes)
            return reader_.refuse(number_ + 1, "the replay goes on past 32 MiB: no replay of this game");
        for (char c : piece) {
            if (c == '\n') {
                if (!line()) return false;
                // Cleared only after line has returned, because the words it works on are views
                // into this string.
                partial_.clear();
                continue;
            }
            auto code = static_cast<unsigned char>(c);
            // Tabs and carriage returns fall outside this range as well, so a file with CR LF line
            // ends is refused at its first line. Comment lines are held to the same rule.
            if (code < 0x20 || code > 0x7E) {
                char shown[8];
                std::snprintf(shown, sizeof shown, "0x%02x", code);
                return reader_.refuse(number_ + 1, std::string("byte ") + shown + " is not text of a replay");
            }
            if (partial_.size() == LongestReplayLine) return reader_.refuse(number_ + 1, "a line longer than 200 bytes");
            partial_ += c;
        }
        return true;
    }

    // The replay, or why it was refused.
    ReplayRead finish() {
        if (!reader_.error) {
            if (!partial_.empty())
                reader_.refuse(number_ + 1, "the line is cut short: the file ends within it");
            else if (number_ == 0)
                reader_.refuse(0, "empty: not a replay");
            else
                reader_.finish(number_);
        }
        if (reader_.error) return {{}, std::move(reader_.error)};
        return {std::move(reader_.replay), std::nullopt};
    }

    // For trouble outside the text, such as a file that cannot be opened; it replaces an earlier
    // error, and the result holds an empty replay.
    ReplayRead refuse(ReplayError error) {
        reader_.error = std::move(error);
        return finish();
    }

private:
    bool line() {
        if (static_cast<std::size_t>(++number_) > LongestReplayLines)
            return reader_.refuse(number_, "more than 1000000 lines: no replay of this game");
        // The header must be the very first line: a comment is skipped only from the second line
        // on. Skipped lines still count, so the numbers in messages match the file.
        if (number_ == 1) return reader_.header(partial_);
        if (partial_.starts_with('#')) return true;
        return reader_.record(number_, partial_);
    }

    Reader reader_;
    std::string partial_;
    std::size_t bytes_ = 0;
    int number_ = 0;
};

}  // namespace

ReplayRead readReplayText(std::string_view text) {
    LineFeed lines;
    // The result can be ignored, since a refusal is kept and finish reports it.
    lines.feed(text);
    return lines.finish();
}

ReplayRead readReplayFile(const std::string& path) {
    LineFeed lines;
    std::error_code error;
    // Some systems open a directory like a file and fail only when reading it; asking first gives
    // a plain message. With `error` passed in, a path that cannot be examined does not throw, and
    // the open below deals with it.
    if (std::filesystem::is_directory(path, error))
        return lines.refuse({0, "cannot read the replay: it is a directory"});
    // Binary, so that no system translates line ends before feed sees them.
    std::ifstream in(path, std::ios::binary);
    // A failed open need not set errno, hence the fallback to "no such file".
    if (!in) return lines.refuse({0, std::string("cannot read the replay: ") + std::strerror(errno ? errno : ENOENT)});
    char piece[1 << 16];
    while (in) {
        in.read(piece, sizeof piece);
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // still count, so gcount decides how much is fed and the loop ends afterwards.
        if (!lines.feed(std::string_view(piece, static_cast<std::size_t>(in.gcount())))) return lines.finish();
    }
    // Reaching the end does not set bad, a failing device does. Without this test such a failure
    // would be reported as a replay cut short.
    if (in.bad()) return lines.refuse({0, "cannot read the replay: a read error"});
    return lines.finish();
}

// Both arguments must be single words without spaces, and the host one of the three the Reader
// accepts, or the line will not read back.
std::string replayHeader(const std::string& gameVersion, const std::string& host) {
    return std::string(ReplayMagic) + " " + std::to_string(ReplayFormat) + " " + gameVersion + " " + host + "\n";
}

std::string replayLine(const ReplayRecord& r) {
    char text[LongestReplayLine + 1];
    const char* kind = kindName(r.kind);
    // The width of std::int64_t's own type differs between systems; long long matches %lld on all
    // of them.
    const auto call = static_cast<long long>(r.call);
    const auto ns = static_cast<long long>(r.ns);
    switch (r.kind) {
        case Kind::Time: {
            // The fewest digits that read back as the same double.
            char seconds[48];
            // `digits` counts decimals after the point: 12.34 is tried as "12.3", which reads back
            // differently, and then as "12.34", which matches and ends the loop.
            for (int digits = 1; digits <= 17; ++digits) {
                std::snprintf(seconds, sizeof seconds, "%.*f", digits, r.seconds);
                if (std::strtod(seconds, nullptr) == r.seconds) break;
            }
            std::snprintf(text, sizeof text, "%s %lld %lld %s\n", kind, call, ns, seconds);
            break;
        }
        case Kind::Sound: std::snprintf(text, sizeof text, "%s %lld %lld %s\n", kind, call, ns, r.value ? "on" : "off"); break;
        case Kind::Tick:
        case Kind::Wait:
            std::snprintf(text, sizeof text, "%s %lld %lld %lld\n", kind, call, ns, static_cast<long long>(r.value));
            break;
        case Kind::Clock:
        case Kind::Quit: std::snprintf(text, sizeof text, "%s %lld %lld\n", kind, call, ns); break;
        case Kind::Key:
            std::snprintf(text, sizeof text, "%s %lld %lld %s\n", kind, call, ns, keystrokeName(r.key).c_str());
            break;
        case Kind::Round:
            // The words must stand in the order in which values reads them: match, round, digest.
            std::snprintf(text, sizeof text, "%s %lld %lld %lld %lld %s\n", kind, call, ns,
                          static_cast<long long>(r.value), static_cast<long long>(r.round), digestHex(r.digest).c_str());
            break;
        case Kind::End:
        case Kind::Stop:
            std::snprintf(text, sizeof text, "%s %lld %lld %s\n", kind, call, ns, digestHex(r.digest).c_str());
            break;
    }
    return text;
}

// The reverse of keystrokeNamed. A space needs its name because a bare one would split the line's
// words; a keystroke with neither a name nor a single visible character is spelled out byte by
// byte, so the bytes 00 3b become "0x003b".
std::string keystrokeName(const std::string& keystroke) {
    for (const NamedKey& named : namedKeys())
        if (named.keystroke == keystroke) return std::string(named.name);
    if (keystroke.size() == 1 && keystroke[0] > 0x20 && keystroke[0] < 0x7F) return keystroke;
    std::string name = "0x";
    // Unsigned, or a byte such as e0 could be widened as a negative number and print as more than
    // two digits.
    for (unsigned char c : keystroke) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        name += hex;
    }
    return name;
}

// Returns an empty string for a word that is no key. The hexadecimal form covers one or two bytes,
// hence 4 or 6 characters with the "0x".
std::string keystrokeNamed(std::string_view name) {
    for (const NamedKey& named : namedKeys())
        if (named.name == name) return named.keystroke;
    if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F) return std::string(name);
    if ((name.size() != 4 && name.size() != 6) || !name.starts_with("0x")) return {};
    std::string keystroke;
    for (std::size_t i = 2; i < name.size(); i += 2) {
        int value = 0;
        for (char c : name.substr(i, 2)) {
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return {};
            // For "1b" the value goes from 1 to 1 * 16 + 11 = 27.
            value = value * 16 + digit;
        }
        // Appended as a byte, so a zero byte is kept and the result is still not empty.
        keystroke += static_cast<char>(value);
    }
    return keystroke;
}

const char* gameVersion() { return SHOOTZ_GAME_VERSION; }

// Padded with zeros because hexDigest insists on 16 digits: 255 becomes "00000000000000ff".
std::string digestHex(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, digest);
    return text;
}

}  // namespace shootz
