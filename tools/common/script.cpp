#include "common/script.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#include "presentation/keyboard.h"

namespace shootz::tools {

namespace {

std::vector<Token> tokenize(const std::string& text, int lineNumber) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text[i] == '"') {
            std::string value;
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j) {
                if (text[j] != '\\' || j + 1 >= text.size()) {
                    value += text[j];
                } else if (text[j + 1] == '"' || text[j + 1] == '\\') {
                    value += text[++j];
                } else if (text[j + 1] == 'x' && j + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[j + 2])) &&
                           std::isxdigit(static_cast<unsigned char>(text[j + 3]))) {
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
            std::size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
            tokens.push_back({Token::Kind::Word, text.substr(i, end - i)});
            i = end;
        }
    }
    return tokens;
}

std::string stripComment(const std::string& text) {
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (inText && text[i] == '\\') {
            ++i;  // an escaped character never ends the text
            continue;
        }
        if (text[i] == '"') inText = !inText;
        if (text[i] == '#' && !inText) return text.substr(0, i);
    }
    return text;
}

}  // namespace

std::vector<ScriptLine> readScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ScriptError{0, "cannot read " + path};
    std::vector<ScriptLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        ScriptLine line;
        line.number = number;
        line.text = text;
        std::string body = stripComment(text);
        std::size_t start = body.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        std::size_t end = body.find_first_of(" \t", start);
        line.command = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end != std::string::npos) {
            std::size_t restStart = body.find_first_not_of(" \t", end);
            if (restStart != std::string::npos) line.rest = body.substr(restStart);
        }
        // `type` takes the rest of the line as it stands, comments included.
        if (line.command == "type") {
            std::size_t typedStart = text.find_first_not_of(" \t", text.find("type") + 4);
            line.rest = typedStart == std::string::npos ? "" : text.substr(typedStart);
        } else {
            line.arguments = tokenize(line.rest, number);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void expectArguments(const ScriptLine& line, std::size_t count) {
    if (line.arguments.size() != count)
        throw ScriptError{line.number, line.command + " takes " + std::to_string(count) + " argument(s)"};
}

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
    throw ScriptError{line.number, "not a key: " + token.value};
}

double numberArgument(const ScriptLine& line, std::size_t index) {
    if (index >= line.arguments.size() || line.arguments[index].kind != Token::Kind::Word)
        throw ScriptError{line.number, "a number is missing"};
    const std::string& word = line.arguments[index].value;
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0') throw ScriptError{line.number, "not a number: " + word};
    return value;
}

std::string wordArgument(const ScriptLine& line, std::size_t index) {
    if (index >= line.arguments.size() || line.arguments[index].kind != Token::Kind::Word)
        throw ScriptError{line.number, "a word is missing"};
    return line.arguments[index].value;
}

std::string textArgument(const ScriptLine& line, std::size_t index) {
    if (index >= line.arguments.size() || line.arguments[index].kind != Token::Kind::Text)
        throw ScriptError{line.number, "a text in double quotes is missing"};
    return line.arguments[index].value;
}

}  // namespace shootz::tools
