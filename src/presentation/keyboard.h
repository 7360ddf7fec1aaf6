#pragma once
// The type-ahead buffer and the non-waiting key poll. A keystroke is a text:
// one character for an ordinary key, character 0 and the scan code for an
// extended key.
#include <cstddef>
#include <string>

namespace shootz {

// Like a PC's keyboard buffer: 15 keystrokes; more are lost.
inline constexpr std::size_t TypeAheadCapacity = 15;

inline const std::string KeyEsc = "\x1b";
inline const std::string KeyEnter = "\r";
inline const std::string KeyBackspace = "\b";
inline const std::string KeyUp = std::string("\0H", 2);
inline const std::string KeyDown = std::string("\0P", 2);
inline const std::string KeyLeft = std::string("\0K", 2);
inline const std::string KeyRight = std::string("\0M", 2);

// A keystroke arrives (from the host: key events, a test script). Returns
// false when the buffer was full and the keystroke was lost.
bool typeKeystroke(const std::string& key);

// The oldest keystroke, removed from the buffer; empty when there is none.
// Never waits.
std::string pollKey();

// The same, without charging a key poll: for readLine's own reading.
std::string takeKeystroke();

std::size_t keystrokesWaiting();
void clearTypeAhead();

}  // namespace shootz
