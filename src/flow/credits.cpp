/*
 * Prints fixed rows of credits in changing colours and sets off a short tune after some of them.
 * Rows and tunes go through two small helpers. At the end it waits for a typed line and ends the
 * program, so control never returns to the caller.
 */
#include "flow/credits.h"

#include "flow/tournament_win.h"
#include "play/records.h"
#include "presentation/presentation.h"

namespace shootz {

namespace {

constexpr const char* MakerLine = "The Zooma Duos team";
constexpr const char* HostingThanks = "Everyone who kept the arena open";
constexpr const char* Thanks[] = {
    "Every player who ever bounced here",
    "The trampoline testers",
    "The tournament regulars",
    "The two-player keyboard crews",
    "Everyone who found a bug",
    "Everyone who said \"one more round\"",
    "The SHADOW! hunters",
    "The players' forum",
    "You, for playing!",
};

// The mute setting is read again for each tune, so the rows still print when no music plays.
void tune(const char* music) {
    if (settings.soundMuted == 0) playMusic(music);
}

void row(const char* text) { printText(text, true); }

}  // namespace

void showCredits() {
    clearScreen();
    setScreenMode(ScreenMode::MODE_320X200_256);
    setColour(9);
    row("       CREDITS:");
    tune(CreditsChime);
    row("");
    setColour(15);
    row("Designed by:");
    tune(CreditsChord);
    row(MakerLine);
    row("");
    row("");
    row("Programmed by: ");
    tune(CreditsChord);
    row(MakerLine);
    row("");
    row("");
    row("");
    setColour(10);
    row("Special thanks: ");
    tune(CreditsChime);
    row(HostingThanks);
    row("");
    setColour(14);
    tune(CreditsChime);
    for (const char* line : Thanks) row(line);
    tune(FanfareTune);
    // Holds the credits on the screen, as the next call ends the program. The typed value is
    // dropped.
    readLine(LineKind::Number);
    endProgram();
}

}  // namespace shootz
