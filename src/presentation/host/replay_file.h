#pragma once
// A recorded game, as kept in a replay file. The game is deterministic on
// its model clock, so a game is given whole by what its host put into it:
// the keystrokes, each at the exact point it entered the type-ahead buffer,
// and every answer the host gave that the game acts on. A replay file is a
// text of one record a line (README, "Recorded games"):
//
//   spronglehopper-replay FORMAT GAME HOST   the first line: format 1, the
//                                            game's version, the host that
//                                            recorded (window, headless,
//                                            browser)
//   # ...                                    a comment
//   time CALL NS SECONDS    the time of day the host answered
//   sound CALL NS on|off    whether the host had an audio output, where it changed
//   tick CALL NS TICK       the audio output's clock, where it was not where
//                           the previous answer of it let it be expected
//   wait CALL NS NS         the audio output's time until a sound tick
//   clock CALL NS           the host moved the model clock to NS in that
//                           call (a catch-up, an idle ended by a key)
//   key CALL NS KEY         a keystroke entered the buffer in that call
//   quit CALL NS            the host ended the program in that call (the
//                           window was closed)
//   round CALL NS MATCH ROUND DIGEST   a round starts: the game state's digest
//   end CALL NS DIGEST      the program ended there
//   stop CALL NS DIGEST     the recording stops there; the game went on
//
// CALL counts the game's calls into its host since program start (the call
// the record belongs to; 0 is before the first); NS is the model clock, in
// nanoseconds, as the game sees it once that call is over. Both together
// pin a record: the clock can stand still across calls, and the count
// alone would not show a game that has gone another way.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shootz {

inline constexpr int ReplayFormat = 1;
inline constexpr const char* ReplayMagic = "spronglehopper-replay";

// What a reader takes at most, checked while it reads: a replay is outside
// input. A whole tournament by hand is some hundreds of kilobytes.
inline constexpr std::size_t LargestReplayBytes = 32 << 20;
inline constexpr std::size_t LongestReplayLines = 1'000'000;
inline constexpr std::size_t LongestReplayLine = 200;

struct ReplayRecord {
    enum class Kind : std::uint8_t { Time, Sound, Tick, Wait, Clock, Key, Quit, Round, End, Stop };
    Kind kind = Kind::Clock;
    std::int64_t call = 0;
    std::int64_t ns = 0;
    std::int64_t value = 0;    // sound: 1 on, 0 off; tick: the tick; wait: ns; round: the match
    std::int64_t round = 0;    // round: the round of the match
    double seconds = 0;        // time
    std::uint64_t digest = 0;  // round, end, stop
    std::string key;           // key: the keystroke, one or two bytes
    int line = 0;              // where it stands in the file (reading), 0 for one being recorded
};

// The answer records, each the whole of a call into the host.
bool isAnswer(ReplayRecord::Kind kind);

struct Replay {
    std::string gameVersion;
    std::string host;
    std::vector<ReplayRecord> records;  // the last is an end or a stop
};

// Why a replay cannot be read: `line` is the line of the file it stops at
// (0: the file as a whole).
struct ReplayError {
    int line = 0;
    std::string message;
};

// The one form of a replay's error: "FILE:LINE: MESSAGE" (or "FILE: MESSAGE").
std::string replayErrorReport(const std::string& file, const ReplayError& error);

// A replay read whole, or the first reason it cannot be: a result the
// caller looks at rather than an exception, so that every host (the
// browser's has none) reads a replay the same way.
struct ReplayRead {
    Replay replay;  // read, when there is no error
    std::optional<ReplayError> error;
};

// Reads and checks a whole replay, from a file or from its text; refused
// also as soon as one of the limits above is passed.
ReplayRead readReplayFile(const std::string& path);
ReplayRead readReplayText(std::string_view text);

// The text of one record's line, with its newline, and of the first line.
std::string replayLine(const ReplayRecord& record);
std::string replayHeader(const std::string& gameVersion, const std::string& host);

// The name of a keystroke in a key record, and back (empty when it names
// none): a printable character but the space stands for itself; space,
// enter, esc, backspace, up, down, left, right; any other as 0x and the
// hexadecimal of its bytes.
std::string keystrokeName(const std::string& keystroke);
std::string keystrokeNamed(std::string_view name);

// A digest as 16 lower-case hexadecimal digits.
std::string digestHex(std::uint64_t digest);

// The game's version, as the first line of its replays names it.
const char* gameVersion();

}  // namespace shootz
