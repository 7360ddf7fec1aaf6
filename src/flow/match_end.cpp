/*
 * Turns a won match into the next screen. Player two's win shows a message, waits for a line and
 * asks to play again; player one's does the same, or in a tournament moves on to the next opponent
 * or the final win. The shared match and round records carry the stage and scores into the next
 * round start.
 */
#include "flow/match_end.h"

#include "play/records.h"
#include "presentation/presentation.h"

namespace shootz {

namespace {

constexpr float LastOpponentStage = 6;
constexpr float FifthOpponentStage = 5;

// The messages stand over the last round's arena, in the current text
// colour; any typed line ends the wait.
void showMessage(int column, const char* message) {
    moveTextCursor(10, column);
    printText(message, true);
}

}  // namespace

Screen playerTwoWinsMatch() {
    if (settings.gameMode == GameMode::Tournament) {
        showMessage(13, "COMPUTER WINS!");
        if (settings.soundMuted == 0) playMusic(ComputerWinsTune);
    } else {
        showMessage(10, "PLAYER TWO WINS!");
    }
    readLine(LineKind::Text);
    return {ScreenId::AskPlayAgain};
}

Screen playerOneWinsMatch() {
    // Tested before the mode: the menu starts both modes at stage 1, and advanceTournament sets
    // stage 6.
    if (match.tournamentStage == LastOpponentStage) return {ScreenId::WinTournament};
    if (settings.gameMode == GameMode::Tournament && match.tournamentStage <= FifthOpponentStage)
        return advanceTournament();
    showMessage(10, "PLAYER ONE WINS!");
    readLine(LineKind::Text);
    return {ScreenId::AskPlayAgain};
}

Screen advanceTournament() {
    if (match.tournamentStage == FifthOpponentStage) {
        match.tournamentStage = LastOpponentStage;
        match.opponentRank = 1;
        match.stageBackground = 5;
        round.shooters[PlayerTwo].score = 0;
        round.shooters[PlayerOne].score = 0;
        match.roundNumber = 1;
        settings.roundsToWin = 1;
        match.opponentNumber += 1;
    } else {
        // Stage and rank run in opposite directions: from stage 1, rank 5 this gives stage 2, rank
        // 4, background 4, and stage 5 has rank 1.
        match.tournamentStage += 1;
        match.opponentRank -= 1;
        match.stageBackground = match.opponentRank;
        // Both scores must be zero before StartRound, which compares them with roundsToWin and
        // would end the new match at once.
        round.shooters[PlayerTwo].score = 0;
        round.shooters[PlayerOne].score = 0;
        match.roundNumber = 1;
        match.opponentNumber += 1;
    }
    return {ScreenId::StartRound};
}

}  // namespace shootz
