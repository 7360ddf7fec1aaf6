#include "presentation/host/replay_file.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "presentation/host/decimal_number.h"
#include "presentation/keyboard.h"

namespace shootz {

namespace {

using Kind = ReplayRecord::Kind;

constexpr std::int64_t DayNs = 86'400'000'000'000;

const std::map<std::string_view, Kind>& kindsByName() {
    static const std::map<std::string_view, Kind> kinds = {
        {"time", Kind::Time}, {"sound", Kind::Sound}, {"tick", Kind::Tick}, {"wait", Kind::Wait},
        {"clock", Kind::Clock}, {"key", Kind::Key},   {"quit", Kind::Quit}, {"round", Kind::Round},
        {"end", Kind::End},   {"stop", Kind::Stop},
    };
    return kinds;
}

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

const std::map<std::string_view, std::string>& namedKeys() {
    static const std::map<std::string_view, std::string> named = {
        {"space", " "}, {"enter", KeyEnter}, {"esc", KeyEsc},   {"backspace", KeyBackspace},
        {"up", KeyUp},  {"down", KeyDown},   {"left", KeyLeft}, {"right", KeyRight},
    };
    return named;
}

// A word of a line for a message: printable already (the reader refuses
// any other byte), cut when long.
std::string quoted(std::string_view word) {
    return "\"" + std::string(word.substr(0, 40)) + (word.size() > 40 ? "...\"" : "\"");
}

std::optional<std::int64_t> wholeNumber(std::string_view word) {
    if (word.empty() || word.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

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
// agree with.
class Reader {
public:
    Replay replay;

    void header(std::string_view line) {
        const std::vector<std::string_view> words = wordsOfLine(line);
        if (words[0] != ReplayMagic)
            throw ReplayError(1, "not a replay: the first line is not \"spronglehopper-replay FORMAT GAME HOST\"");
        if (words.size() != 4 || words[1].empty() || words[2].empty() || words[3].empty())
            throw ReplayError(1, "the first line needs the format, the game's version and the host, one space apart");
        std::optional<std::int64_t> format = wholeNumber(words[1]);
        if (!format || *format != ReplayFormat)
            throw ReplayError(1, "format " + quoted(words[1]) + " is not one this game reads (it reads format " +
                                     std::to_string(ReplayFormat) + ")");
        if (words[3] != "window" && words[3] != "headless" && words[3] != "browser")
            throw ReplayError(1, "the host " + quoted(words[3]) + " is none of window, headless, browser");
        replay.gameVersion = words[2];
        replay.host = words[3];
    }

    void record(int number, std::string_view line) {
        const std::vector<std::string_view> words = wordsOfLine(line);
        auto kind = kindsByName().find(words[0]);
        if (kind == kindsByName().end()) throw ReplayError(number, "unknown record " + quoted(words[0]));
        if (ended_) throw ReplayError(number, "a record after the replay's " + std::string(kindName(last_.kind)));
        ReplayRecord r;
        r.kind = kind->second;
        r.line = number;
        if (words.size() != 1 + wordsOf(r.kind))
            throw ReplayError(number, std::string(kindName(r.kind)) + " takes " + std::to_string(wordsOf(r.kind)) +
                                          " words after it, one space apart");
        r.call = number64(number, words[1], "call count");
        r.ns = number64(number, words[2], "model clock");
        order(number, r);
        values(number, r, words);
        replay.records.push_back(std::move(r));
        last_ = replay.records.back();
        ended_ = last_.kind == Kind::End || last_.kind == Kind::Stop;
    }

    void finish(int lastLine) {
        if (!ended_) throw ReplayError(lastLine, "the replay stops short: no end or stop record after this line");
    }

private:
    static std::int64_t number64(int number, std::string_view word, const char* what) {
        std::optional<std::int64_t> value = wholeNumber(word);
        if (!value) throw ReplayError(number, std::string("the ") + what + " " + quoted(word) + " is not a whole number");
        return *value;
    }

    // Calls and the clock only go forward; the records of one call keep
    // their order.
    void order(int number, const ReplayRecord& r) {
        if (replay.records.empty()) return;
        if (r.call < last_.call)
            throw ReplayError(number, "goes back: call " + std::to_string(r.call) + " after call " +
                                          std::to_string(last_.call) + " of line " + std::to_string(last_.line));
        if (r.ns < last_.ns)
            throw ReplayError(number, "goes back in time: " + std::to_string(r.ns) + " ns after " +
                                          std::to_string(last_.ns) + " ns of line " + std::to_string(last_.line));
        if (r.call != last_.call) return;
        // A recording may stop in any call; an answer and the end are calls
        // of their own.
        bool fits = r.kind == Kind::Stop;
        if (!fits && !isAnswer(r.kind) && r.kind != Kind::End && !isAnswer(last_.kind))
            fits = rankInCall(r.kind) > rankInCall(last_.kind) || (r.kind == Kind::Key && last_.kind == Kind::Key);
        if (!fits)
            throw ReplayError(number, std::string("a ") + kindName(r.kind) + " record cannot follow a " +
                                          kindName(last_.kind) + " record in the same call " + std::to_string(r.call));
        if (r.ns != last_.ns && r.kind != Kind::Clock)
            throw ReplayError(number, "the clock moves within call " + std::to_string(r.call) + " without a clock record");
    }

    void values(int number, ReplayRecord& r, const std::vector<std::string_view>& words) {
        switch (r.kind) {
            case Kind::Time: {
                std::optional<double> seconds = decimalNumber(words[3]);
                // 86400 and a little: a leap second's time of day.
                if (!seconds || *seconds < 0 || *seconds >= 86401)
                    throw ReplayError(number, "the time of day " + quoted(words[3]) +
                                                  " is not seconds since midnight, 0 <= SECONDS < 86401");
                r.seconds = *seconds;
                break;
            }
            case Kind::Sound:
                if (words[3] != "on" && words[3] != "off")
                    throw ReplayError(number, "sound is on or off, not " + quoted(words[3]));
                r.value = words[3] == "on";
                break;
            case Kind::Tick: r.value = number64(number, words[3], "sound tick"); break;
            case Kind::Wait:
                r.value = number64(number, words[3], "wait");
                if (r.value > DayNs) throw ReplayError(number, "a wait of more than a day");
                break;
            case Kind::Clock:
            case Kind::Quit: break;
            case Kind::Key:
                r.key = keystrokeNamed(words[3]);
                if (r.key.empty()) throw ReplayError(number, quoted(words[3]) + " is not a key");
                break;
            case Kind::Round: {
                r.value = number64(number, words[3], "match");
                r.round = number64(number, words[4], "round");
                // Matches are counted from 1 as they begin, each with its round 1.
                const bool nextMatch = r.round == 1 && r.value == match_ + 1;
                const bool sameMatch = r.round > 1 && r.value == match_ && match_ > 0;
                if (!nextMatch && !sameMatch)
                    throw ReplayError(number, "round " + std::to_string(r.round) + " of match " +
                                                  std::to_string(r.value) + " cannot follow match " +
                                                  std::to_string(match_));
                match_ = r.value;
                r.digest = digestOf(number, words[5]);
                break;
            }
            case Kind::End:
            case Kind::Stop: r.digest = digestOf(number, words[3]); break;
        }
    }

    static std::uint64_t digestOf(int number, std::string_view word) {
        std::optional<std::uint64_t> digest = hexDigest(word);
        if (!digest) throw ReplayError(number, "the digest " + quoted(word) + " is not 16 lower-case hexadecimal digits");
        return *digest;
    }

    ReplayRecord last_;
    bool ended_ = false;
    std::int64_t match_ = 0;
};

}  // namespace

bool isAnswer(ReplayRecord::Kind kind) {
    return kind == Kind::Time || kind == Kind::Sound || kind == Kind::Tick || kind == Kind::Wait;
}

std::string replayErrorReport(const std::string& file, const ReplayError& error) {
    return file + (error.line > 0 ? ":" + std::to_string(error.line) : std::string()) + ": " + error.what();
}

namespace {

// Lines as they come, in pieces of any size: only the line being read is
// held besides the records, so no input takes more than a replay may.
class LineFeed {
public:
    void feed(std::string_view piece) {
        bytes_ += piece.size();
        if (bytes_ > LargestReplayBytes) throw ReplayError(number_ + 1, "the replay goes on past 32 MiB: no replay of this game");
        for (char c : piece) {
            if (c == '\n') {
                line();
                partial_.clear();
                continue;
            }
            auto code = static_cast<unsigned char>(c);
            if (code < 0x20 || code > 0x7E) {
                char shown[8];
                std::snprintf(shown, sizeof shown, "0x%02x", code);
                throw ReplayError(number_ + 1, std::string("byte ") + shown + " is not text of a replay");
            }
            if (partial_.size() == LongestReplayLine) throw ReplayError(number_ + 1, "a line longer than 200 bytes");
            partial_ += c;
        }
    }

    Replay finish() {
        if (!partial_.empty()) throw ReplayError(number_ + 1, "the line is cut short: the file ends within it");
        if (number_ == 0) throw ReplayError(0, "empty: not a replay");
        reader_.finish(number_);
        return std::move(reader_.replay);
    }

private:
    void line() {
        if (static_cast<std::size_t>(++number_) > LongestReplayLines)
            throw ReplayError(number_, "more than 1000000 lines: no replay of this game");
        if (number_ == 1)
            reader_.header(partial_);
        else if (!partial_.starts_with('#'))
            reader_.record(number_, partial_);
    }

    Reader reader_;
    std::string partial_;
    std::size_t bytes_ = 0;
    int number_ = 0;
};

}  // namespace

Replay readReplayText(std::string_view text) {
    LineFeed lines;
    lines.feed(text);
    return lines.finish();
}

Replay readReplayFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw ReplayError(0, "cannot read the replay: it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(0, std::string("cannot read the replay: ") + std::strerror(errno ? errno : ENOENT));
    LineFeed lines;
    char piece[1 << 16];
    while (in) {
        in.read(piece, sizeof piece);
        lines.feed(std::string_view(piece, static_cast<std::size_t>(in.gcount())));
    }
    if (in.bad()) throw ReplayError(0, "cannot read the replay: a read error");
    return lines.finish();
}

std::string replayHeader(const std::string& gameVersion, const std::string& host) {
    return std::string(ReplayMagic) + " " + std::to_string(ReplayFormat) + " " + gameVersion + " " + host + "\n";
}

std::string replayLine(const ReplayRecord& r) {
    char text[LongestReplayLine + 1];
    const char* kind = kindName(r.kind);
    const auto call = static_cast<long long>(r.call);
    const auto ns = static_cast<long long>(r.ns);
    switch (r.kind) {
        case Kind::Time: {
            // The fewest digits that read back as the same double.
            char seconds[48];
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

std::string keystrokeName(const std::string& keystroke) {
    for (const auto& [name, key] : namedKeys())
        if (key == keystroke) return std::string(name);
    if (keystroke.size() == 1 && keystroke[0] > 0x20 && keystroke[0] < 0x7F) return keystroke;
    std::string name = "0x";
    for (unsigned char c : keystroke) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", c);
        name += hex;
    }
    return name;
}

std::string keystrokeNamed(std::string_view name) {
    auto named = namedKeys().find(name);
    if (named != namedKeys().end()) return named->second;
    if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7F) return std::string(name);
    if ((name.size() != 4 && name.size() != 6) || !name.starts_with("0x")) return {};
    std::string keystroke;
    for (std::size_t i = 2; i < name.size(); i += 2) {
        int value = 0;
        for (char c : name.substr(i, 2)) {
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return {};
            value = value * 16 + digit;
        }
        keystroke += static_cast<char>(value);
    }
    return keystroke;
}

const char* gameVersion() { return SHOOTZ_GAME_VERSION; }

std::string digestHex(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, digest);
    return text;
}

}  // namespace shootz
