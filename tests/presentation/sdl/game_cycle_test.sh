#!/usr/bin/env bash
# The whole cycle of the game in a real window on a virtual X display,
# played by keystrokes as a player would, each screen checked in a grab of
# the window:
#
#   the start-up count, the title, Enter, the menu, down to "2 Player
#   Match", p, the round card, Enter, a round (b for the plain arena) in
#   which both players fire and miss, k back to the title; Enter, the menu
#   again, a match to one round won, played until a shot hits (aimed by the
#   pictures; player 2's without a window manager, player 1's under one),
#   the winner's line, Enter, "Play Again? y/n", n and Enter, the
#   credits, and Enter there ends the game with status 0 (how quickly, after
#   the fanfare, is a figure of `make measure`).
#
#   game_cycle_test.sh bare GAME            without a window manager and
#                                           without a sound card: the game
#                                           says so in one line and nothing
#                                           else
#   game_cycle_test.sh window-manager GAME  under openbox, with sound (SDL's
#                                           disk output): not a line on
#                                           stderr
set -uo pipefail

mode=${1:?mode}
game=${2:?game binary}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

start_display
case $mode in
    bare) sound=("${NoSoundCard[@]}") ;;
    window-manager)
        start_window_manager
        sound=("${SoundToNowhere[@]}")
        ;;
    *) fail "unknown mode $mode" ;;
esac
start_game "$game" "${sound[@]}"
await_count
echo "start-up count: $counted green pixels"
take_focus

await_screen "title" 20 is_title
press Return
await_screen "menu" 15 is_menu
((menu_row == 10)) || fail "the menu's marker starts on row $menu_row, not 10"
press Down
await_screen "menu with the marker on \"2 Player Match\"" 10 is_menu_on_match
press p
await_screen "round card of a match" 15 is_match_card
press Return
await_screen "round" 15 is_round
press b
take_aim miss
await_screen "shots in flight" 10 shots_fly
echo "a round: both players' shots in flight"
press k
await_screen "title after k" 15 is_title
echo "k: back to the title"

press Return
await_screen "menu" 15 is_menu
press Down
await_screen "menu with the marker on \"2 Player Match\"" 10 is_menu_on_match
press p
await_screen "round card of a match" 15 is_match_card
press Return
await_screen "round" 15 is_round
press b
# Player 2 wins without a window manager, player 1 under one. A shot takes
# about two seconds to cross; should the marksman's aim be off by a row, it
# aims again.
shooter=$([[ $mode == bare ]] && echo 2 || echo 1)
won=""
for attempt in 1 2 3; do
    take_aim hit "$shooter"
    if seen_within 8 is_match_end; then
        won=$attempt
        break
    fi
    is_round || fail "neither the round nor the winner's line after player $shooter's shot"
done
[[ -n $won ]] || fail "three aimed shots of player $shooter and no hit"
((winner == shooter)) || fail "player $shooter's shot hit, but the line names player $winner"
echo "the match: player $shooter's shot hit (aim $won), and the line names the winner"
press Return
await_screen "\"Play Again? y/n\"" 10 is_play_again
press n Return
await_screen "credits" 20 is_credits
echo "n: the credits"
# The fanfare (1.6 s) plays out before the credits wait for Enter; a key
# typed meanwhile is read after it. Only a measurement waits for its end,
# so as to time the Enter alone.
[[ ${SHOOTZ_MEASURE:-} == 1 ]] && sleep 2.5

end_with_key Return
((status == 0)) || fail "Enter at the credits ended the game with status $status"
report_end "Enter at the credits"

if [[ $mode == bare ]]; then
    lines=$(wc -l <"$work/game.err")
    ((lines == 1)) && grep -q '^No audio output (.*): the game is silent$' "$work/game.err" ||
        fail "without a sound card stderr holds more than the game's one line: $(cat "$work/game.err")"
    echo "said only: $(cat "$work/game.err")"
else
    [[ ! -s $work/game.err ]] || fail "the game wrote on stderr: $(cat "$work/game.err")"
fi
