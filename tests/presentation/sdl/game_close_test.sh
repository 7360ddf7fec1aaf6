#!/usr/bin/env bash
# Closing the game's window (Alt+F4 through a window manager, openbox) on
# one of its screens ends the game with status 0 and nothing on stderr, with
# the sound output open (SDL's disk output); how quickly is a figure of
# `make measure`:
#
#   game_close_test.sh SCREEN GAME
#
#   title    as soon as it shows, its tune playing
#   menu     the menu
#   card     the round card of a tournament
#   round    a round under way
#   rays     the tournament won: the rays bursting (the menu's rounds to win
#            raised to 42 lead straight there after the card)
#   fan      the tournament won: the fan of figures being drawn
#   credits  the credits, reached from the tournament won by n at
#            "Play Again? y/n"
#
# With RUNNER (the headless runner), the replay the window kept of the game
# ends with the close and plays back in the runner to that end, every digest
# matching; the one of the round plays in the window as well, run fast to
# the close, and once more ended there by Esc while it plays:
#
#   game_close_test.sh SCREEN GAME [RUNNER]
set -uo pipefail

screen=${1:?screen}
game=${2:?game binary}
runner=${3:-}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

case $screen in
    title | menu | card | round | rays | fan | credits) ;;
    *) fail "unknown screen $screen" ;;
esac

start_display
start_window_manager
start_game "$game" "${SoundToNowhere[@]}"
take_focus

close_played_back() {
    local replays=("$XDG_STATE_HOME"/spronglehopper/replays/*.replay)
    [[ -f ${replays[0]} ]] || fail "the window kept no replay"
    grep -q '^quit ' "${replays[0]}" || fail "the kept replay does not hold the window's close"
    local played
    played=$("$runner" --replay "${replays[0]}" 2>"$work/runner.err") ||
        fail "the runner did not play the kept replay to its end: $(cat "$work/runner.err")"
    [[ $played == "ended 0 "* ]] || fail "the runner played the kept replay to \"$played\""
    echo "the replay kept of it played in the runner to the close: $played"
    [[ $screen == round ]] || return 0
    start_replay "$game" "${replays[0]}"
    await_replay_end "the replay of the close run fast"
    ((status == 0)) || fail "the replay of the close ended in the window with status $status: $(cat "$work/game.err")"
    [[ ! -s $work/game.err ]] || fail "the replay in the window wrote on stderr: $(cat "$work/game.err")"
    start_replay "$game" "${replays[0]}"
    await_screen "the replayed title" 20 is_title
    end_with_key Escape
    ((status == 0)) || fail "Esc while the replay played ended it with status $status: $(cat "$work/game.err")"
    [[ ! -s $work/game.err ]] || fail "Esc while the replay played wrote on stderr: $(cat "$work/game.err")"
    echo "the window played it to the close, and ended it on Esc while it played"
}

close_now() {
    end_with_key alt+F4
    ((status == 0)) || fail "closing the window on the $screen ended the game with status $status"
    [[ ! -s $work/game.err ]] || fail "the game wrote on stderr: $(cat "$work/game.err")"
    report_end "closing the window on the $screen"
    [[ -n $runner ]] && close_played_back
    exit 0
}

await_screen "title" 20 is_title
[[ $screen == title ]] && close_now
press Return
await_screen "menu" 15 is_menu
[[ $screen == menu ]] && close_now
if [[ $screen == rays || $screen == fan || $screen == credits ]]; then
    # From 1 to 42: Right in batches, each closed by a move of the marker
    # (Down, then Up), which shows once the game has read every key before
    # it; never more keys waiting than the type-ahead buffer holds (15),
    # however slowly the game reads them.
    for batch in "10 Down" "10 Up" "10 Down" "11 Up"; do
        read -r rights move <<<"$batch"
        xdotool key --delay 0 $(printf 'Right %.0s' $(seq "$rights")) "$move" ||
            fail "xdotool could not send the Right presses"
        if [[ $move == Down ]]; then
            await_screen "menu with the marker on \"2 Player Match\"" 15 is_menu_on_match
        else
            await_screen "menu with the marker on \"1 Player Tournament\"" 15 is_menu_on_tournament
        fi
    done
fi
press p
await_screen "round card of a tournament" 15 is_tournament_card
[[ $screen == card ]] && close_now
press Return
if [[ $screen == round ]]; then
    await_screen "round" 15 is_round
    close_now
fi
await_screen "rays" 15 is_rays
[[ $screen == rays ]] && close_now
await_screen "fan" 20 is_fan
[[ $screen == fan ]] && close_now
await_screen "tournament won" 30 is_tournament_won
press Return
await_screen "\"Play Again? y/n\"" 10 is_play_again
press n Return
await_screen "credits" 20 is_credits
close_now
