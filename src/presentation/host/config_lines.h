#pragma once
// The player's files (keys.conf, settings.conf): one `NAME = VALUE` a line,
// blank lines and lines starting with `#` left out, a ` #` after the value
// starting a comment. A line the game cannot use is said in one line on
// stderr, naming the file, the line and why, and left out; the game starts
// all the same.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace shootz {

struct ConfigLine {
    int number = 0;     // 1-based
    std::string text;   // as written
    std::string name;   // before the last `=`, spaces trimmed
    std::string value;  // after it, the comment and spaces trimmed
};

// The largest file read: the game's files are a few lines.
inline constexpr std::size_t LargestConfigBytes = 64 * 1024;

// The file at `path`, or nothing when there is no such file. A file that
// cannot be read or is too large is one line on `complaints` and nothing.
std::optional<std::string> readConfigFile(const std::string& path, std::ostream& complaints);

// Hands each line of `contents` (the file at `path`) to `use`, in order. A
// line without `=` or with nothing before it is one line on `complaints`, in
// its place among the others, and left out.
void forEachConfigLine(const std::string& path, std::string_view contents, std::ostream& complaints,
                       const std::function<void(const ConfigLine&)>& use);

// The one form of every complaint: "Spronglehopper Shootz: PATH:LINE: WHY:
// "TEXT" (left out)", the text cut to 80 bytes, bytes outside printable
// ASCII as \xHH.
void complainAboutLine(std::ostream& complaints, const std::string& path, const ConfigLine& line,
                       const std::string& why);

// The text fit for one line of a message: bytes outside printable ASCII as
// \xHH, cut after `limit` bytes with "...".
std::string printableText(const std::string& text, std::size_t limit);

// A whole number from `lowest` to `highest` written as plain digits.
std::optional<int> wholeNumber(const std::string& text, int lowest, int highest);

}  // namespace shootz
