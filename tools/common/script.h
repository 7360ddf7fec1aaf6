#pragma once
// Script files of the runners: one command a line, `#` starts a comment,
// words separated by spaces, texts in double quotes. In a text, \xHH is the
// character with that code (the game's arrows: \x18 \x19 \x1b), \" a
// double quote and \\ a backslash.
#include <string>
#include <vector>

namespace shootz::tools {

struct Token {
    enum class Kind { Word, Text } kind = Kind::Word;
    std::string value;
};

struct ScriptLine {
    int number = 0;         // 1-based line in the file
    std::string text;       // the line as written
    std::string command;    // first word
    std::string rest;       // of `type` only: everything after the command word, leading spaces removed
    std::vector<Token> arguments;
};

// A script the runners cannot run. `line` 0 is the script as a whole (it
// cannot be read); `text` is the line as written, when the thrower knows it.
struct ScriptError {
    int line = 0;
    std::string message;
    std::string text = {};
};

// The longest `wait` or `until` and the largest `until pass` count: a day of
// game time, and more passes than a day holds.
inline constexpr double LongestWaitMs = 86'400'000;
inline constexpr double LargestPassCount = 1'000'000'000;

// The largest script the runners read: lines (blank and comment lines
// too), bytes, and bytes in one line. A soak of 2000 rounds is about 50000
// lines, 850 KB; a script at the limits takes at most about 400 MB once
// read (a line of 1000000 words costs some 40 MB).
inline constexpr std::size_t LongestScriptLines = 1'000'000;
inline constexpr std::size_t LargestScriptBytes = 16 << 20;
inline constexpr std::size_t LongestScriptLine = 4 << 20;

// Reads a script; blank and comment lines are dropped, and a UTF-8
// byte-order mark at the start is skipped. Throws ScriptError, also as soon
// as the script passes one of the limits above.
std::vector<ScriptLine> readScript(const std::string& path);

// A finite decimal number, written as decimalNumber takes it (digits, a -
// before, a . within: no +, exponent, hex, inf or nan, nothing after the
// digits), or throws ScriptError for the line.
double numberArgument(const ScriptLine& line, std::size_t index);
// A time in ms from 0 to LongestWaitMs.
double timeArgument(const ScriptLine& line, std::size_t index);
std::string wordArgument(const ScriptLine& line, std::size_t index);
std::string textArgument(const ScriptLine& line, std::size_t index);
void expectArguments(const ScriptLine& line, std::size_t count);

// The name of a file the runner writes into its output directory: letters,
// digits, `-`, `_` and `.`, not starting with `.`, so that it stays there.
std::string fileNameArgument(const ScriptLine& line, std::size_t index);

// The commands both runners take alike, `wait`, `type`, `snap` and `state`:
// checks such a line (throwing ScriptError) and returns true; false for any
// other command.
bool checkSharedCommand(const ScriptLine& line);

// The keystroke a `key` argument names: a single character, or `enter`,
// `esc`, `backspace`, `space`, `up`, `down`, `left`, `right`.
std::string keystrokeArgument(const ScriptLine& line, const Token& token);

// Text fit for one line of a report: bytes outside printable ASCII as \xHH,
// cut to about `limit` characters with "..." where it was cut.
std::string shownText(const std::string& text, std::size_t limit);

// A word of the script for a message: `WORD`, shown as by shownText.
std::string quotedWord(const std::string& word);

// The one form of every script error: "SCRIPT:LINE: MESSAGE: "TEXT"", the
// line as written shown and cut as by shownText (taken from `lines` when the
// error does not carry it); "SCRIPT: MESSAGE" for the script as a whole.
std::string scriptErrorReport(const std::string& scriptPath, const ScriptError& error,
                              const std::vector<ScriptLine>& lines = {});

}  // namespace shootz::tools
