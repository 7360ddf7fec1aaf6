#pragma once
// How the program stops. Both travel as exceptions so that the entry point
// (or a test) decides what a stop means: the real program exits, a test looks.
// A build without exceptions (the browser's) hands both to its host instead,
// which does not return (Platform::stopProgram, Platform::stopOnError).
#include <stdexcept>
#include <string>

namespace shootz {

inline constexpr const char* IllegalFunctionCallMessage = "Illegal function call";

// An operation was given an argument outside its range: a programming error.
struct IllegalFunctionCall : std::runtime_error {
    IllegalFunctionCall() : std::runtime_error(IllegalFunctionCallMessage) {}
};

// endProgram: the program is over with this exit status.
struct ProgramEnded {
    int status = 0;
};

[[noreturn]] void illegalFunctionCall();

}  // namespace shootz
