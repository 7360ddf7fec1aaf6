// Screen, text, drawing, keyboard, timer and random operations for the runner.
#include <cstdio>

#include "ops/operation_registry.h"
#include "presentation/presentation.h"

namespace shootz::tools {

namespace {

// The names must match exactly, capitals included. Any other word becomes an error carrying the
// script's line number.
ScreenMode modeArgument(const ScriptLine& line, std::size_t index) {
    std::string name = wordArgument(line, index);
    if (name == "MODE_640X480_16") return ScreenMode::MODE_640X480_16;
    if (name == "MODE_320X200_256") return ScreenMode::MODE_320X200_256;
    throw ScriptError{line.number, "no screen mode " + quotedWord(name)};
}

double n(const ScriptLine& line, std::size_t i) { return numberArgument(line, i); }

// Each entry checks its argument count before anything else, so a line with too many or too few
// has no effect on the screen, the keys or the random state.
const Registration registrations[] = {
    {"setScreenMode", [](const ScriptLine& l) { expectArguments(l, 1); setScreenMode(modeArgument(l, 0)); }},
    {"clearScreen", [](const ScriptLine& l) { expectArguments(l, 0); clearScreen(); }},
    {"setColour", [](const ScriptLine& l) { expectArguments(l, 1); setColour(n(l, 0)); }},
    {"moveTextCursor", [](const ScriptLine& l) { expectArguments(l, 2); moveTextCursor(n(l, 0), n(l, 1)); }},
    {"printText", [](const ScriptLine& l) { expectArguments(l, 2); printText(textArgument(l, 0), lineEndArgument(l, 1)); }},
    {"printNumber",
     [](const ScriptLine& l) { expectArguments(l, 2); printNumber(static_cast<float>(n(l, 0)), lineEndArgument(l, 1)); }},
    {"readLine",
     [](const ScriptLine& l) {
         expectArguments(l, 1);
         std::string kind = wordArgument(l, 0);
         // Refused before readLine is called, so a wrong word uses up no keystrokes.
         if (kind != "number" && kind != "text") throw ScriptError{l.number, "readLine reads a `number` or a `text`"};
         // The keys have to be waiting already, typed by earlier lines, because no later line runs
         // until this returns.
         TypedLine typed = readLine(kind == "number" ? LineKind::Number : LineKind::Text);
         if (kind == "number")
             std::printf("%d\n", typed.number);
         else
             std::printf("%s\n", typed.text.c_str());
     }},
    {"plotPoint", [](const ScriptLine& l) { expectArguments(l, 2); plotPoint(n(l, 0), n(l, 1)); }},
    {"drawLine", [](const ScriptLine& l) { expectArguments(l, 5); drawLine(n(l, 0), n(l, 1), n(l, 2), n(l, 3), n(l, 4)); }},
    {"drawBox", [](const ScriptLine& l) { expectArguments(l, 5); drawBox(n(l, 0), n(l, 1), n(l, 2), n(l, 3), n(l, 4)); }},
    {"fillBox", [](const ScriptLine& l) { expectArguments(l, 5); fillBox(n(l, 0), n(l, 1), n(l, 2), n(l, 3), n(l, 4)); }},
    {"drawCircle", [](const ScriptLine& l) { expectArguments(l, 4); drawCircle(n(l, 0), n(l, 1), n(l, 2), n(l, 3)); }},
    {"pollKey",
     [](const ScriptLine& l) {
         expectArguments(l, 0);
         std::string key = pollKey();
         // A two-byte key prints as 0 and its second byte, a one-byte key as its code, and no key
         // as an empty line, so each poll gives exactly one line. "A" prints 65. The casts keep
         // bytes above 127 positive where char is signed: 200 would otherwise print as -56.
         if (key.size() == 2)
             std::printf("0 %d\n", static_cast<unsigned char>(key[1]));
         else if (key.size() == 1)
             std::printf("%d\n", static_cast<unsigned char>(key[0]));
         else
             std::printf("\n");
     }},
    {"startSecondTimer",
     [](const ScriptLine& l) {
         expectArguments(l, 1);
         // The handler captures nothing, so it can safely outlive this line's call and fire during
         // later ones.
         startSecondTimer(n(l, 0), [] { std::printf("timer\n"); });
     }},
    {"randomFraction",
     [](const ScriptLine& l) {
         expectArguments(l, 0);
         // Nine significant digits are enough to tell any two single-precision values apart, so a
         // small change in the sequence shows in the output.
         std::printf("%.9g\n", static_cast<double>(randomFraction()));
     }},
    {"seedRandom", [](const ScriptLine& l) { expectArguments(l, 1); seedRandom(n(l, 0)); }},
    {"clockSeconds",
     [](const ScriptLine& l) {
         expectArguments(l, 0);
         // Always two decimals: 3661.5 prints as 3661.50, which keeps the output easy to compare
         // as text.
         std::printf("%.2f\n", static_cast<double>(clockSeconds()));
     }},
    {"endProgram", [](const ScriptLine& l) { expectArguments(l, 0); endProgram(); }},
};

}  // namespace

}  // namespace shootz::tools
