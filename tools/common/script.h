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
    std::string rest;       // everything after the command word, leading spaces removed
    std::vector<Token> arguments;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads a script; blank and comment lines are dropped. Throws ScriptError.
std::vector<ScriptLine> readScript(const std::string& path);

// A decimal number (integer or real), or throws ScriptError for the line.
double numberArgument(const ScriptLine& line, std::size_t index);
std::string wordArgument(const ScriptLine& line, std::size_t index);
std::string textArgument(const ScriptLine& line, std::size_t index);
void expectArguments(const ScriptLine& line, std::size_t count);

// The keystroke a `key` argument names: a single character, or `enter`,
// `esc`, `backspace`, `space`, `up`, `down`, `left`, `right`.
std::string keystrokeArgument(const ScriptLine& line, const Token& token);

}  // namespace shootz::tools
