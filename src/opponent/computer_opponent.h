#pragma once
// The computer opponent: player 2 in a tournament. It plays by the same rules
// as a human, only through player 2's fire actions, by fixed geometric
// windows and random rolls whose odds come from `opponentRank` (5 for the
// first opponent, 1 for the quickest). Every roll is drawn from the game's
// one random sequence, in the order below, so the sequence of a whole match
// depends on them.

namespace shootz {

// On every main-loop pass, after the shots are drawn and retired and before
// the key is read: dodging player 1's shots and bullets aimed at player 1.
// Acts only in a tournament.
void computerPassDecisions();

// In every movement step, after the hit tests: restless speed changes,
// unaimed bullets, the speed correction near the top and the reaction to
// player 1's bullet. The rolls of the first two are drawn in a two-player
// match too, where nothing else happens.
void computerStepDecisions();

}  // namespace shootz
