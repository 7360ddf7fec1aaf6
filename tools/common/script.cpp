/*
 * Reads a script file into numbered commands, checks their arguments and words the errors.
 * readScript takes the file block by block under fixed limits, cuts it into lines and passes each
 * to addLine, which drops the comment, splits off the command word and has tokenize cut the rest
 * into words and quoted texts. The argument functions then work on one ScriptLine: they return a
 * checked value or throw a ScriptError with the line's number. scriptErrorReport makes the message
 * from such an error, looking up the line's text when the error carries none.
 */
#include "common/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "presentation/host/decimal_number.h"
#include "presentation/keyboard.h"

namespace shootz::tools {

namespace {

// Words and texts are separated by the same blanks everywhere in a line.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Gives text.size() when only blanks are left, which substr still accepts as a start.
std::size_t skipBlanks(const std::string& text, std::size_t from) {
    while (from < text.size() && isBlank(text[from])) ++from;
    return from;
}

std::size_t wordEnd(const std::string& text, std::size_t from) {
    while (from < text.size() && !isBlank(text[from])) ++from;
    return from;
}

// A quote opens a text only where a token begins: `a"b c"` is the two words `a"b` and `c"`, while
// `"a"b` is the text a and then the word b.
std::vector<Token> tokenize(const std::string& text, int lineNumber) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
        } else if (text[i] == '"') {
            std::string value;
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j) {
                // A backslash that starts no known escape stands for itself, and the character
                // after it is read normally, so `\n` stays two characters.
                if (text[j] != '\\' || j + 1 >= text.size()) {
                    value += text[j];
                } else if (text[j + 1] == '"' || text[j + 1] == '\\') {
                    value += text[++j];
                } else if (text[j + 1] == 'x' && j + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[j + 2])) &&
                           std::isxdigit(static_cast<unsigned char>(text[j + 3]))) {
                    // `\x41` becomes the one byte 0x41. j moves to the last hex digit and the
                    // loop's own step passes it.
                    value += static_cast<char>(std::stoi(text.substr(j + 2, 2), nullptr, 16));
                    j += 3;
                } else {
                    value += text[j];
                }
            }
            if (j >= text.size()) throw ScriptError{lineNumber, "unterminated text"};
            tokens.push_back({Token::Kind::Text, value});
            i = j + 1;
        } else {
            std::size_t end = wordEnd(text, i);
            tokens.push_back({Token::Kind::Word, text.substr(i, end - i)});
            i = end;
        }
    }
    return tokens;
}

// A `#` outside a text starts the comment. A text starts only where
// tokenize starts one, at the beginning of a word after the command: a quote
// inside a word, or in the command word, is part of the word.
std::string stripComment(const std::string& text) {
    const std::size_t commandEnd = wordEnd(text, skipBlanks(text, 0));
    const std::size_t hash = text.find('#');
    // A `#` in the command word ends it, so `wait#5` leaves `wait`. Without any `#`, hash is npos,
    // which is never below commandEnd.
    if (hash < commandEnd) return text.substr(0, hash);
    bool wordStart = true;
    for (std::size_t i = commandEnd; i < text.size(); ++i) {
        if (text[i] == '#') return text.substr(0, i);
        if (text[i] == '"' && wordStart) {
            std::size_t j = i + 1;
            // An escaped character never ends the text.
            while (j < text.size() && text[j] != '"') j += (text[j] == '\\' && j + 1 < text.size()) ? 2 : 1;
            if (j >= text.size()) return text;  // unterminated: tokenize says so
            i = j;  // the next word may start right after the text, as in tokenize
            continue;
        }
        wordStart = isBlank(text[i]);
    }
    return text;
}

// A line as read, without its line end, made into a ScriptLine unless it is
// blank or a comment.
void addLine(std::vector<ScriptLine>& lines, std::string text, int number) {
    // Lines are cut at \n alone, so a CRLF file leaves a \r here. Between words it would pass as a
    // blank, but `type` would keep it in its rest.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::string body = stripComment(text);
    std::size_t start = skipBlanks(body, 0);
    // Nothing is added for such a line, so a ScriptLine's number can't be worked out from its
    // place in the vector.
    if (start == body.size()) return;
    ScriptLine line;
    line.number = number;
    std::size_t end = wordEnd(body, start);
    line.command = body.substr(start, end - start);
    // `type` takes the rest of the line as it stands, comments included.
    if (line.command == "type") {
        // The body is the start of text unchanged, so `end` is valid in both. Blanks at the end of
        // the line are kept too.
        line.rest = text.substr(skipBlanks(text, end));
    } else {
        try {
            line.arguments = tokenize(body.substr(skipBlanks(body, end)), number);
        } catch (ScriptError& error) {
            // This line is not in `lines` yet, so scriptErrorReport could not find its text there;
            // the error has to carry it.
            error.text = text;
            throw;
        }
    }
    line.text = std::move(text);
    lines.push_back(std::move(line));
}

}  // namespace

std::vector<ScriptLine> readScript(const std::string& path) {
    // A directory opens as a stream that reads nothing: it would run as an
    // empty script and report success.
    std::error_code error;
    // If the query itself fails, as for a missing file, this is false and fopen below gives the
    // reason.
    if (std::filesystem::is_directory(path, error)) throw ScriptError{0, "cannot read the script: it is a directory"};
    // fopen need not set errno on failure, so an older value must not be reported as its reason.
    errno = 0;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw ScriptError{0, std::string("cannot read the script: ") + (errno ? std::strerror(errno) : "cannot open it")};
    // The limits hold while reading, so that no input (a huge file,
    // /dev/zero) takes more than a bounded amount of memory.
    std::vector<ScriptLine> lines;
    std::string text;  // the line being read
    std::size_t bytes = 0;
    // Lines finished so far, blank ones and comments included; the line being read is number + 1.
    int number = 0;
    auto endLine = [&] {
        if (++number > static_cast<int>(LongestScriptLines))
            throw ScriptError{0, "the script has more than " + std::to_string(LongestScriptLines) + " lines"};
        // A byte-order mark, as some editors write one, is no part of the first command.
        if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        addLine(lines, std::move(text), number);
        // The move leaves text in an unspecified state, and the next line must start empty.
        text.clear();
    };
    std::vector<char> buffer(1 << 16);
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get())) {
        bytes += got;
        if (bytes > LargestScriptBytes)
            throw ScriptError{0, "the script is larger than " + std::to_string(LargestScriptBytes) + " bytes"};
        // A line may span blocks: with `ab` ending one and `c\n` starting the next, text grows to
        // `abc` before endLine runs.
        for (const char *at = buffer.data(), *end = at + got; at < end;) {
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* pieceEnd = newline ? newline : end;
            const auto pieceSize = static_cast<std::size_t>(pieceEnd - at);
            // Tested before the append, so text never grows past the limit.
            if (text.size() + pieceSize > LongestScriptLine) {
                std::string shown = text.substr(0, 100);  // enough for the report
                shown.append(at, std::min(pieceSize, 100 - shown.size()));
                throw ScriptError{number + 1, "a line is longer than " + std::to_string(LongestScriptLine) + " bytes",
                                  shown};
            }
            text.append(at, pieceEnd);
            at = pieceEnd;
            if (newline) {
                endLine();
                ++at;
            }
        }
    }
    // fread returns 0 both at the end and on an error; without this a half-read script would be
    // returned as whole.
    if (std::ferror(file.get())) throw ScriptError{0, "cannot read the script to its end"};
    // The last line may lack its newline. After a final newline text is empty, and no extra line
    // is counted.
    if (!text.empty()) endLine();
    return lines;
}

void expectArguments(const ScriptLine& line, std::size_t count) {
    if (line.arguments.size() != count)
        throw ScriptError{line.number, line.command + " takes " + std::to_string(count) + " argument(s)"};
}

// Names are matched in lower case as written, and other words must be a single byte. A quoted text
// is refused, even `"a"`.
std::string keystrokeArgument(const ScriptLine& line, const Token& token) {
    static const std::map<std::string, std::string> named = {
        {"enter", KeyEnter}, {"esc", KeyEsc},   {"backspace", KeyBackspace}, {"space", " "},
        {"up", KeyUp},       {"down", KeyDown}, {"left", KeyLeft},           {"right", KeyRight},
    };
    if (token.kind == Token::Kind::Word) {
        auto found = named.find(token.value);
        if (found != named.end()) return found->second;
        if (token.value.size() == 1) return token.value;
    }
    throw ScriptError{line.number, quotedWord(token.value) + " is not a key"};
}

double numberArgument(const ScriptLine& line, std::size_t index) {
    if (index >= line.arguments.size() || line.arguments[index].kind != Token::Kind::Word)
        throw ScriptError{line.number, "a number is missing"};
    const std::string& word = line.arguments[index].value;
    if (!isDecimalNumber(word))
        throw ScriptError{line.number, quotedWord(word) + " is not a decimal number (digits, a - before, a . within)"};
    // Too large for a double: no time, position or count.
    std::optional<double> value = decimalNumber(word);
    if (!value) throw ScriptError{line.number, quotedWord(word) + " is not a finite number"};
    return *value;
}

double timeArgument(const ScriptLine& line, std::size_t index) {
    double ms = numberArgument(line, index);
    // Both ends are allowed. The message spells the limit out, so it must change together with
    // LongestWaitMs.
    if (ms < 0 || ms > LongestWaitMs)
        throw ScriptError{line.number, "a time is 0 to 86400000 ms, not " + quotedWord(line.arguments[index].value)};
    return ms;
}

std::string fileNameArgument(const ScriptLine& line, std::size_t index) {
    std::string name = wordArgument(line, index);
    // With no dot in front and no slash anywhere, `.a`, `../a` and `a/b` are all refused. tokenize
    // makes no empty words, so there is a first character.
    bool plain = name[0] != '.';
    for (char c : name)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.');
    if (!plain)
        throw ScriptError{line.number,
                          quotedWord(name) + " is not a plain file name (letters, digits, -, _ and ., not starting with .)"};
    return name;
}

// False means the command is not one of these and the caller must deal with it; bad arguments
// throw instead. The values are dropped here, as only the checks matter, and `type` accepts any
// rest.
bool checkSharedCommand(const ScriptLine& line) {
    const std::string& c = line.command;
    if (c == "wait") {
        expectArguments(line, 1);
        timeArgument(line, 0);
    } else if (c == "snap" || c == "state") {
        expectArguments(line, 1);
        fileNameArgument(line, 0);
    } else if (c != "type") {
        return false;
    }
    return true;
}

std::string wordArgument(const ScriptLine& line, std::size_t index) {
    if (index >= line.arguments.size() || line.arguments[index].kind != Token::Kind::Word)
        throw ScriptError{line.number, "a word is missing"};
    return line.arguments[index].value;
}

// The text may be empty: `""` is an argument, unlike a missing one.
std::string textArgument(const ScriptLine& line, std::size_t index) {
    if (index >= line.arguments.size() || line.arguments[index].kind != Token::Kind::Text)
        throw ScriptError{line.number, "a text in double quotes is missing"};
    return line.arguments[index].value;
}

std::string shownText(const std::string& text, std::size_t limit) {
    static const char* const Hex = "0123456789ABCDEF";
    std::string shown;
    // Unsigned, so that bytes from 0x80 up don't become negative indexes into Hex.
    for (unsigned char c : text) {
        std::string piece(1, static_cast<char>(c));
        if (c < 0x20 || c > 0x7E) piece = std::string("\\x") + Hex[c >> 4] + Hex[c & 15];
        // Pieces go in whole, so an escape is never cut: with limit 5, `ab` and a newline would
        // need 6 and give `ab...`. The dots come on top of the limit.
        if (shown.size() + piece.size() > limit) return shown + "...";
        shown += piece;
    }
    return shown;
}

std::string quotedWord(const std::string& word) { return "`" + shownText(word, 40) + "`"; }

std::string scriptErrorReport(const std::string& scriptPath, const ScriptError& error,
                              const std::vector<ScriptLine>& lines) {
    // Messages quote words with quotedWord; this is the last guard.
    std::string message = shownText(error.message, 160);
    if (error.line == 0) return scriptPath + ": " + message;
    std::string text = error.text;
    if (text.empty())
        for (const ScriptLine& line : lines)
            if (line.number == error.line) text = line.text;
    return scriptPath + ":" + std::to_string(error.line) + ": " + message + ": \"" + shownText(text, 80) + "\"";
}

}  // namespace shootz::tools
