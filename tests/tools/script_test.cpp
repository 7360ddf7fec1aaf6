#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "common/script.h"

namespace shootz::testing {
namespace {

std::vector<tools::ScriptLine> readText(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("shootz-script-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path) << text;
    auto lines = tools::readScript(path.string());
    std::filesystem::remove(path);
    return lines;
}

TEST(Script, WordsTextsCommentsAndLineNumbers) {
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
    auto lines = readText(R"(printText "\x18 = UP \"quoted\" \\ \x1b" end)" "\n");
    EXPECT_EQ(tools::textArgument(lines[0], 0), "\x18 = UP \"quoted\" \\ \x1b");
}

TEST(Script, TypeTakesTheRestOfTheLineAsItStands) {
    auto lines = readText("type  y # not a comment\n");
    EXPECT_EQ(lines[0].rest, "y # not a comment");
}

TEST(Script, AnUnterminatedTextNamesItsLine) {
    try {
        readText("wait 1\nprintText \"open end\n");
        FAIL();
    } catch (const tools::ScriptError& error) {
        EXPECT_EQ(error.line, 2);
    }
}

}  // namespace
}  // namespace shootz::testing
