// The runners' script files: read from a file as the runners read them, every
// argument of every line taken as the kind it is, then the game runner's
// checks of the whole script. A ScriptError is the right answer to a bad
// script; its report must still be one line of printable text.
//
// Besides the sanitizers' checks: a `#` outside a text starts a comment, so
// no word of a line holds one; a line's words and texts are what its
// accessors give back.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/script.h"
#include "fuzz_input.h"
#include "headless/game_script.h"

namespace {

using namespace shootz::tools;

const std::string& scriptPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("shootz-fuzz-script-" + std::to_string(::getpid()) + ".txt")).string();
    return path;
}

bool printableLine(const std::string& text) {
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

void checkReport(const ScriptError& error, const std::vector<ScriptLine>& lines) {
    FUZZ_CHECK(error.line >= 0);
    FUZZ_CHECK(printableLine(scriptErrorReport("fuzz.txt", error, lines)));
}

template <typename Read>
void tryArgument(const ScriptLine& line, Read read) {
    try {
        read();
    } catch (const ScriptError& error) {
        FUZZ_CHECK(error.line == line.number);
    }
}

// Each argument as the kind it is, and each accessor once past the end: a
// thrown error is slow under the sanitizers, so only the few that matter.
void readEveryArgument(const ScriptLine& line) {
    FUZZ_CHECK(line.number >= 1);
    FUZZ_CHECK(!line.command.empty());
    FUZZ_CHECK(line.command.find_first_of(" \t#") == std::string::npos);
    for (std::size_t i = 0; i < line.arguments.size(); ++i) {
        const Token& token = line.arguments[i];
        if (token.kind == Token::Kind::Word) {
            FUZZ_CHECK(!token.value.empty());
            FUZZ_CHECK(token.value.find('#') == std::string::npos);
            FUZZ_CHECK(wordArgument(line, i) == token.value);
            tryArgument(line, [&] { timeArgument(line, i); });
            tryArgument(line, [&] { fileNameArgument(line, i); });
            tryArgument(line, [&] { keystrokeArgument(line, token); });
        } else {
            FUZZ_CHECK(textArgument(line, i) == token.value);
        }
    }
    const std::size_t past = line.arguments.size();
    tryArgument(line, [&] { numberArgument(line, past); });
    tryArgument(line, [&] { wordArgument(line, past); });
    tryArgument(line, [&] { textArgument(line, past); });
    FUZZ_CHECK(shownText(line.text, 40).size() <= 43);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scriptPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<ScriptLine> lines;
    try {
        lines = readScript(scriptPath());
        int previous = 0;
        for (const ScriptLine& line : lines) {
            FUZZ_CHECK(line.number > previous);
            previous = line.number;
            readEveryArgument(line);
        }
    } catch (const ScriptError& error) {
        checkReport(error, lines);
    }
    try {
        GameScript script;
        script.load(scriptPath(), "fuzz-out");  // only checks; writes nothing
    } catch (const ScriptError& error) {
        checkReport(error, lines);
    }
    return 0;
}
