/*
 * Reads a small settings file and hands its name and value pairs to a callback. readConfigFile
 * loads the whole text or gives nothing, and forEachConfigLine then splits it. A faulty line is
 * reported with its number and skipped, so the lines after it still count.
 */
#include "presentation/host/config_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace shootz {

namespace {

// Blank text returns early, so the second search is sure to find a character.
std::string trimmed(const std::string& text) {
    const char* space = " \t\r";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

// The limit counts input bytes before escaping, so the result can be longer: a tab is one byte but
// shows as \x09. The unsigned char keeps bytes from 0x80 up at two hex digits, which with the
// prefix and final zero just fill the buffer.
std::string printableText(const std::string& text, std::size_t limit) {
    std::string shown;
    for (unsigned char c : text.substr(0, limit)) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return text.size() > limit ? shown + "..." : shown;
}

void complainAboutLine(std::ostream& complaints, const std::string& path, const ConfigLine& line,
                       const std::string& why) {
    complaints << "Spronglehopper Shootz: " << printableText(path, 200) << ":" << line.number << ": " << why << ": \""
               << printableText(line.text, 80) << "\" (left out)\n";
}

std::optional<std::string> readConfigFile(const std::string& path, std::ostream& complaints) {
    // Cleared so that an old error is not taken for this file's.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // A file that does not exist is no error and passes without a complaint.
        if (errno != ENOENT && errno != 0)
            complaints << "Spronglehopper Shootz: " << printableText(path, 200) << ": cannot be read ("
                       << std::strerror(errno) << "): the game's own keys and settings hold\n";
        return std::nullopt;
    }
    std::string contents;
    // One byte over the limit is asked for, so that a file of exactly the limit can be told from a
    // larger one. A shorter file ends the read early, which does not set bad().
    contents.resize(LargestConfigBytes + 1);
    file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (file.bad()) {
        complaints << "Spronglehopper Shootz: " << printableText(path, 200)
                   << ": cannot be read: the game's own keys and settings hold\n";
        return std::nullopt;
    }
    contents.resize(static_cast<std::size_t>(file.gcount()));
    if (contents.size() > LargestConfigBytes) {
        complaints << "Spronglehopper Shootz: " << printableText(path, 200)
                   << ": larger than 64 KiB, not read: the game's own keys and settings hold\n";
        return std::nullopt;
    }
    return contents;
}

void forEachConfigLine(const std::string& path, std::string_view contents, std::ostream& complaints,
                       const std::function<void(const ConfigLine&)>& use) {
    int number = 0;
    std::size_t at = 0;
    while (at < contents.size()) {
        std::size_t end = contents.find('\n', at);
        if (end == std::string::npos) end = contents.size();
        ConfigLine line;
        // Blank and comment lines are counted too, so the number agrees with a text editor's.
        line.number = ++number;
        line.text = std::string(contents.substr(at, end - at));
        if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        at = end + 1;
        std::string text = trimmed(line.text);
        if (text.empty() || text[0] == '#') continue;
        // Values never hold `=`, names may (the key `=`): the last one splits.
        std::size_t equals = text.rfind('=');
        if (equals == std::string::npos) {
            complainAboutLine(complaints, path, line, "no \"=\" between a name and a value");
            continue;
        }
        line.name = trimmed(text.substr(0, equals));
        std::string value = text.substr(equals + 1);
        // A # starts a comment only at the start of the value or after a blank: "a#b # note"
        // leaves "a#b".
        for (std::size_t hash = value.find('#'); hash != std::string::npos; hash = value.find('#', hash + 1))
            if (hash == 0 || value[hash - 1] == ' ' || value[hash - 1] == '\t') {
                value.resize(hash);
                break;
            }
        line.value = trimmed(value);
        // Only an empty name is refused; an empty value goes on to the callback.
        if (line.name.empty()) {
            complainAboutLine(complaints, path, line, "nothing before the \"=\"");
            continue;
        }
        use(line);
    }
}

// Accepts digits alone, so a sign or a space gives nothing, while "007" reads as 7. Both bounds
// are included.
std::optional<int> wholeNumber(const std::string& text, int lowest, int highest) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

}  // namespace shootz
