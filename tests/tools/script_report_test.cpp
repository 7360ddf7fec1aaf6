// How the runners show script lines in their messages, and the limits of
// their arguments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/script.h"

namespace shootz::testing {
namespace {

// The text goes through a real file because readScript takes a path. Every call in a process uses
// the same file name, so calls must not overlap; the process id keeps test processes running side
// by side apart.
tools::ScriptLine lineOf(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("shootz-report-" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // readScript opens the file.
    std::ofstream(path) << text << "\n";
    auto lines = tools::readScript(path.string());
    std::filesystem::remove(path);
    return lines.at(0);
}

TEST(ScriptReport, ShownTextEscapesOtherThanPrintableAsciiAndCutsWhole) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    // The limit counts characters as shown, not bytes of the text, and the dots come on top of it.
    // With limit 8, "abcdef" and \x01 would need 6 + 4 = 10, so the cut falls back to 6.
    const Case cases[] = {
        {"wait 10", 80, "wait 10"},
        {std::string("a\tb\x7f\xe9\x00", 6), 80, "a\\x09b\\x7F\\xE9\\x00"},
        {"abcdefgh", 8, "abcdefgh"},
        {"abcdefghi", 8, "abcdefgh..."},
        // An escape is never cut in two.
        {"abcdef\x01", 8, "abcdef..."},
    };
    for (const Case& c : cases) EXPECT_EQ(tools::shownText(c.text, c.limit), c.shown) << c.text;
}

TEST(ScriptReport, TheReportNamesScriptLineMessageAndText) {
    tools::ScriptError error{2, "did not happen in time"};
    tools::ScriptLine line = lineOf("until readLine 200");
    line.number = 2;
    EXPECT_EQ(tools::scriptErrorReport("s.txt", error, {line}), "s.txt:2: did not happen in time: \"until readLine 200\"");
    EXPECT_EQ(tools::scriptErrorReport("s.txt", tools::ScriptError{0, "cannot read the script: it is a directory"}),
              "s.txt: cannot read the script: it is a directory");
}

TEST(ScriptReport, TimesRunFromZeroToADayAndNumbersAreFinite) {
    // A day is 24 * 60 * 60 * 1000 = 86400000 ms, and both ends of the range are allowed.
    EXPECT_EQ(tools::timeArgument(lineOf("wait 86400000"), 0), 86400000);
    EXPECT_EQ(tools::timeArgument(lineOf("wait 0"), 0), 0);
    for (const char* text : {"wait 86400000.5", "wait -0.5", "wait 1e19", "wait inf", "wait -inf", "wait nan", "wait 1e999"})
        EXPECT_THROW(tools::timeArgument(lineOf(text), 0), tools::ScriptError) << text;
    for (const char* text : {"drawLine inf", "drawLine nan", "drawLine 1e999", "drawLine -1e999"})
        EXPECT_THROW(tools::numberArgument(lineOf(text), 0), tools::ScriptError) << text;
    // Ordinary decimals only, the whole word.
    EXPECT_EQ(tools::numberArgument(lineOf("drawLine -" + std::string(300, '9') + ".5"), 0), -1e300);
    // The size of a number is not what refuses -1e300, since the same value written out in digits
    // passes above; the exponent is. The last text is built with a length so that the bytes after
    // the NUL stay in the word.
    const std::string refused[] = {"drawLine -1e300", "drawLine 0x10", "drawLine +5", std::string("drawLine 5\0xyz", 15)};
    for (const std::string& text : refused) {
        try {
            tools::numberArgument(lineOf(text), 0);
            ADD_FAILURE() << text << " was taken";
        } catch (const tools::ScriptError& error) {
            EXPECT_NE(error.message.find("is not a decimal number"), std::string::npos) << error.message;
        }
    }
}

}  // namespace
}  // namespace shootz::testing
