#!/usr/bin/env python3
"""Writes a script for spronglehopper-headless that plays the game for a long
time: tournaments lost (player 1 never fires a bullet, so the computer wins
each of roundsToWin rounds) and restarted with "y", and two-player matches
of one round in which both players fire at intervals until a hit ends it.

Every round is bracketed by `measure` lines, so that a run shows the game
time and real time of each round in play, and every --measure-every rounds
(and at round 200 and the last) a `measure roundN` line shows the memory,
the stack and the queues. tools/soak/run_soak.py runs it and judges it.

    make_soak_script.py [--rounds N] [--tournament-every N] [--tournament-rounds N]
                        [--fire-every P1 P2] [--recoil-every A B] [--measure-every N] [-o FILE]
"""
import argparse
import sys

# Generous limits: a missed screen stops the run with status 3 at its line.
SCREEN_MS = 10000
ROUND_MS = 600000

# The soak's usual shape: a lost tournament of two rounds before every 40th
# game, the rest two-player matches of one round; the players' paces in ms
# (bullets, and up and down shots).
TOURNAMENT_EVERY = 40
TOURNAMENT_ROUNDS = 2
FIRE_EVERY = [500, 700]
RECOIL_EVERY = [1100, 1700]
MEASURE_EVERY = 100


def soak_lines(rounds, tournament_every, tournament_rounds, fire_every, recoil_every, measure_every):
    """The script's lines, and the number of rounds it plays."""
    out = [
        "# A soak of spronglehopper-headless, written by tools/soak/make_soak_script.py.",
        "until showTitle %d" % SCREEN_MS,
        "until readLine %d" % SCREEN_MS,
    ]
    played = 0
    rounds_to_win = 0  # what the menu shows: 0 at program start, raised to 1 by its first pass
    games = 0

    def enter_menu():
        out.append("key enter")
        out.append("until runMenu %d" % SCREEN_MS)
        # Past the first pass: from then on the menu shows a clamped count.
        out.append("until menuPass 1 %d" % SCREEN_MS)

    def set_rounds(keys, wanted):
        nonlocal rounds_to_win
        now = max(rounds_to_win, 1)
        keys += ["right"] * (wanted - now) + ["left"] * (now - wanted)
        rounds_to_win = wanted
        # One key a menu pass; the type-ahead buffer holds 15.
        for i in range(0, len(keys), 15):
            out.append("key " + " ".join(keys[i:i + 15]))
        out.append("key p")

    def round_played(kind, fire):
        nonlocal played
        played += 1
        n = played
        out.append("until readLine %d" % SCREEN_MS)  # the round card
        out.append("key enter")
        out.append("until runMainLoopPass %d" % SCREEN_MS)
        out.append("measure round%d.%s.play" % (n, kind))
        # Shooters at one steady speed, firing at one steady pace, can fall
        # into step and miss each other for ever; so the players' keys come
        # at paces of their own, and up and down shots (recoil only) change
        # the speeds now and then. Whatever is left when the hit comes is
        # harmless at the next line read: each letter is rubbed out and the
        # arrows do not edit the line.
        if fire:
            # Player 1 fires with d, player 2 with the left arrow.
            out.append("every %d d backspace" % fire_every[0])
            out.append("every %d left" % fire_every[1])
            out.append("every %d w backspace" % recoil_every[0])
            out.append("every %d down" % recoil_every[1])
        else:
            # Player 1 never fires a bullet, so the computer wins.
            out.append("every %d w backspace" % recoil_every[0])
            out.append("every %d s backspace" % recoil_every[1])
        out.append("until playerHit %d" % ROUND_MS)
        out.append("every off")
        out.append("measure round%d.%s.hit" % (n, kind))
        if n % measure_every == 0 or n in (200, rounds):
            out.append("measure round%d" % n)

    def play_again():
        out.append("until readLine %d" % SCREEN_MS)  # the winner's message
        out.append("key enter")
        out.append("until askPlayAgain %d" % SCREEN_MS)
        out.append("until readLine %d" % SCREEN_MS)
        out.append("type y")
        out.append("key enter")
        out.append("until showTitle %d" % SCREEN_MS)
        out.append("until readLine %d" % SCREEN_MS)

    while played < rounds:
        enter_menu()
        if games % tournament_every == 0:
            # A tournament lost: the marker starts on "1 Player Tournament".
            set_rounds([], tournament_rounds)
            for _ in range(tournament_rounds):
                round_played("tournament", fire=False)
        else:
            set_rounds(["down"], 1)
            round_played("match", fire=True)
        games += 1
        play_again()
    out.append("measure end")
    return out, played


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=2000, help="rounds to play at least (default 2000)")
    parser.add_argument("--tournament-every", type=int, default=TOURNAMENT_EVERY,
                        help="a lost tournament before every N-th game, the rest two-player (default %d)" %
                        TOURNAMENT_EVERY)
    parser.add_argument("--tournament-rounds", type=int, default=TOURNAMENT_ROUNDS,
                        help="roundsToWin of a tournament (default %d)" % TOURNAMENT_ROUNDS)
    parser.add_argument("--fire-every", type=int, nargs=2, default=FIRE_EVERY, metavar=("P1", "P2"),
                        help="ms between the shots of player 1 and of player 2 (default %d %d)" % tuple(FIRE_EVERY))
    parser.add_argument("--recoil-every", type=int, nargs=2, default=RECOIL_EVERY, metavar=("A", "B"),
                        help="ms between player 1's w and player 2's down arrow in a match, player 1's w and s"
                        " in a tournament (default %d %d)" % tuple(RECOIL_EVERY))
    parser.add_argument("--measure-every", type=int, default=MEASURE_EVERY,
                        help="rounds between two measures (default %d)" % MEASURE_EVERY)
    parser.add_argument("-o", "--output", help="the script file (default standard output)")
    args = parser.parse_args()
    if not 1 <= args.tournament_rounds <= 99 or args.tournament_every < 1 or args.rounds < 1:
        parser.error("rounds and tournament rounds are 1 to 99, tournament-every at least 1")
    lines, _ = soak_lines(args.rounds, args.tournament_every, args.tournament_rounds, args.fire_every,
                          args.recoil_every, args.measure_every)
    text = "\n".join(lines) + "\n"
    if args.output:
        with open(args.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
