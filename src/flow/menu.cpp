#include "flow/menu.h"

#include "flow/flow_state.h"
#include "play/counters.h"
#include "play/records.h"
#include "presentation/presentation.h"

namespace shootz {

namespace {

constexpr int MarkerColumn = 12;
constexpr std::int16_t FewestRounds = 1;
constexpr std::int16_t MostRounds = 99;

// Between two passes the test runner may look and type; then the pass is counted.
void passBegins() {
    flow.menuPassUnderWay = false;
    checkpoint();
    ++playCounters.menuPasses;
    flow.menuPassUnderWay = true;
}

void printAt(int row, int column, const char* text) {
    moveTextCursor(row, column);
    printText(text, true);
}

void printOptions() {
    setColour(4);
    printAt(10, 15, "1 Player Tournament");
    printAt(12, 15, "2 Player Match");
    // Too long for the rest of row 14: the fit rule moves it to row 15.
    printAt(14, 12, "\x11/\x10 to change No. of rounds to win");
    printAt(17, 14, "Rounds: ");
    printAt(22, 12, "Push 'p' to Play");
}

void eraseMarker() {
    moveTextCursor(menu.menuCursorRow, MarkerColumn);
    printText(" ", true);
}

// Scores, round and tournament back to their start; a tournament always
// begins on the plain stage, a match on the one the menu passes picked.
void setUpMatch() {
    round.shooters[PlayerTwo].score = 0;
    round.shooters[PlayerOne].score = 0;
    match.roundNumber = 1;
    if (settings.gameMode == GameMode::Tournament) match.stageBackground = 5;
    if (settings.gameMode == GameMode::Match) match.stageBackground = settings.matchBackground;
    match.opponentNumber = 1;
    match.tournamentStage = 1;
    match.opponentRank = 5;
    setColour(15);  // the text colour of the rounds, cards and match-end messages
}

}  // namespace

bool menuPassRunning() { return flow.menuPassUnderWay; }

Screen runMenu() {
    menu.menuCursorRow = TournamentRow;
    menu.menuMoveRequest = 0;
    setScreenMode(ScreenMode::MODE_320X200_256);
    clearScreen();
    printText("            Spronglehopper", true);
    printText("                Shootz", true);
    setColour(5);
    printText("              Zooma Duos", true);
    for (;;) {
        passBegins();
        settings.matchBackground += 1;
        if (settings.matchBackground > 5) settings.matchBackground = 1;
        printOptions();
        setColour(14);
        moveTextCursor(menu.menuCursorRow, MarkerColumn);
        printText("\x10", true);
        moveTextCursor(17, 21);
        printNumber(settings.roundsToWin, true);  // before the clamp: a 0 or 100 shows for one pass
        if (menu.menuCursorRow == TournamentRow) settings.gameMode = GameMode::Tournament;
        if (menu.menuCursorRow == MatchRow) settings.gameMode = GameMode::Match;
        if (settings.roundsToWin > MostRounds) settings.roundsToWin = MostRounds;
        if (settings.roundsToWin < FewestRounds) settings.roundsToWin = FewestRounds;
        menu.menuKey = pollKey();
        if (menu.menuKey == KeyUp) {
            menu.menuMoveRequest += 1;
        } else if (menu.menuKey == KeyDown) {
            menu.menuMoveRequest -= 1;
        } else if (menu.menuKey == KeyLeft) {
            settings.roundsToWin -= 1;
        } else if (menu.menuKey == KeyRight) {
            settings.roundsToWin += 1;
        } else if (menu.menuKey == "p") {
            setUpMatch();
            flow.menuPassUnderWay = false;
            return {ScreenId::StartRound};
        }
        if (menu.menuMoveRequest >= 1) {
            menu.menuMoveRequest = 0;
            eraseMarker();
            menu.menuCursorRow -= 2;
            if (menu.menuCursorRow < TournamentRow) menu.menuCursorRow = MatchRow;
        }
        if (menu.menuMoveRequest <= -1) {
            menu.menuMoveRequest = 0;
            eraseMarker();
            menu.menuCursorRow += 2;
            if (menu.menuCursorRow > MatchRow) menu.menuCursorRow = TournamentRow;
        }
    }
}

}  // namespace shootz
