#!/usr/bin/env bash
# Closing the game's window (Alt+F4 through a window manager, openbox) on
# one of its screens ends the game with status 0 within LIMIT ms of the key,
# with the sound output open (SDL's disk output):
#
#   game_close_test.sh SCREEN GAME [LIMIT]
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
set -uo pipefail

screen=${1:?screen}
game=${2:?game binary}
limit=${3:-100}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

case $screen in
    title | menu | card | round | rays | fan | credits) ;;
    *) fail "unknown screen $screen" ;;
esac

start_display
start_window_manager
start_game "$game" "${SoundToNowhere[@]}"
take_focus

close_now() {
    end_with_key alt+F4
    ((status == 0)) || fail "closing the window on the $screen ended the game with status $status"
    ((took <= limit)) || fail "the game took $took ms to end after its window was closed on the $screen (limit $limit ms)"
    echo "closing the window on the $screen ended the game with status 0 after $took ms"
    exit 0
}

await_screen "title" 20 is_title
[[ $screen == title ]] && close_now
press Return
await_screen "menu" 15 is_menu
[[ $screen == menu ]] && close_now
if [[ $screen == rays || $screen == fan || $screen == credits ]]; then
    # From 1 to 42, one press a menu pass reads; spaced out, so the
    # type-ahead buffer never fills.
    for _ in $(seq 41); do
        xdotool key --delay 0 Right || fail "xdotool could not send Right"
        sleep 0.04
    done
    sleep 0.3
fi
press p
await_screen "round card of a tournament" 15 is_tournament_card
[[ $screen == card ]] && close_now
press Return
if [[ $screen == round ]]; then
    await_screen "round" 15 is_round
    sleep 0.5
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
