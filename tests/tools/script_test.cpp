/*
 * Writes short scripts to a temporary file, has tools::readScript parse them and checks the lines
 * that come back. Each line carries its number in the file, its command, its split arguments and
 * the raw rest of the line. The argument helpers then read one argument by index as a text, a word
 * or a number, and a ScriptError reports what does not fit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/script.h"

namespace shootz::testing {
namespace {

// Writes the text as it stands, so a caller gives the line ends itself.
std::vector<tools::ScriptLine> readText(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("shootz-script-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << text;
    auto lines = tools::readScript(path.string());
    std::filesystem::remove(path);
    return lines;
}

TEST(Script, WordsTextsCommentsAndLineNumbers) {
    // Blank and comment lines give no entry but still count, so the first command has number 3.
    // The # inside the quotes belongs to the text.
    auto lines = readText("# heading\n\nprintText \"a # b\" end  # comment\n  drawLine 0 0 2.5 -1 15\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].command, "printText");
    EXPECT_EQ(tools::textArgument(lines[0], 0), "a # b");
    EXPECT_EQ(tools::wordArgument(lines[0], 1), "end");
    EXPECT_EQ(lines[0].arguments.size(), 2u);
    EXPECT_EQ(tools::numberArgument(lines[1], 2), 2.5);
    EXPECT_EQ(tools::numberArgument(lines[1], 3), -1);
    EXPECT_THROW(tools::numberArgument(lines[0], 1), tools::ScriptError);
}

TEST(Script, TextsTakeEscapes) {
    // The raw string hands the backslashes to the parser untouched, while in the expected value
    // below the compiler has already turned them into bytes.
    auto lines = readText(R"(printText "\x18 = UP \"quoted\" \\ \x1b" end)" "\n");
    EXPECT_EQ(tools::textArgument(lines[0], 0), "\x18 = UP \"quoted\" \\ \x1b");
}

TEST(Script, TheCommentStartsAtTheFirstHashOutsideATextAsTheWordsAreRead) {
    struct Case {
        const char* line;
        const char* command;
        std::vector<std::string> arguments;
    };
    // A closing quote ends its argument even without a blank, so "a""b # c" gives two. The command
    // is read up to the first blank whatever it holds, so a quote at the start of a line opens no
    // text and the # after it starts a comment.
    const Case cases[] = {
        // A quote inside a word is part of the word and opens no text.
        {"measure run\"1 # the first", "measure", {"run\"1"}},
        {"key a\"b\"c # d\"e", "key", {"a\"b\"c"}},
        {"printText \"a\"\"b # c\" # d", "printText", {"a", "b # c"}},
        {"printText \"x\\\"#\" end# e", "printText", {"x\"#", "end"}},
        {"\"key a # b\"", "\"key", {"a"}},
        // Any blank separates the command from its words.
        {"key\va\tb # f", "key", {"a", "b"}},
    };
    for (const Case& c : cases) {
        auto lines = readText(std::string(c.line) + "\n");
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0].command, c.command) << c.line;
        std::vector<std::string> arguments;
        for (const tools::Token& t : lines[0].arguments) arguments.push_back(t.value);
        EXPECT_EQ(arguments, c.arguments) << c.line;
    }
}

TEST(Script, TypeTakesTheRestOfTheLineAsItStands) {
    // The blanks between the command and the rest are dropped; everything after them is kept, the
    // # included.
    auto lines = readText("type  y # not a comment\n");
    EXPECT_EQ(lines[0].rest, "y # not a comment");
}

TEST(Script, AnUnterminatedTextNamesItsLine) {
    try {
        // The error has to come from reading the file, before any argument is asked for, and carry
        // the line of the open quote.
        readText("wait 1\nprintText \"open end\n");
        FAIL();
    } catch (const tools::ScriptError& error) {
        EXPECT_EQ(error.line, 2);
    }
}

}  // namespace
}  // namespace shootz::testing
