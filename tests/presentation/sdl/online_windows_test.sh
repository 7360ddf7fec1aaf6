#!/usr/bin/env bash
# An online two-player match between two windows of the game on one virtual
# X display, played by keystrokes on both sides as two players would, each
# window focused in turn: the host's title bar says what to give the other
# player; the guest joins; the host's Enter leaves the title, its Down and
# p start a match in both windows; the guest's Enter ends the round card;
# the guest fires (its d and its left arrow, both player 2's FIRE) and
# misses, spending both its actions; the host's aimed shot wins the round and the match; the host's
# Enter, n and Enter lead both to the credits, where both windows show the
# same picture; the guest's Enter ends both games with status 0.
#
#   online_windows_test.sh GAME
set -uo pipefail

game=${1:?game binary}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

host_pid="" guest_pid="" host_window="" guest_window=""
# The harness's look, keys and aim go to one game at a time: this one.
use() {
    if [[ $1 == host ]]; then game_pid=$host_pid window=$host_window; else game_pid=$guest_pid window=$guest_window; fi
}
stop_both() {
    for pid in $host_pid $guest_pid; do
        kill -CONT "$pid" 2>/dev/null
        kill "$pid" 2>/dev/null
    done
    cleanup
}
trap stop_both EXIT
failed() {
    for side in host guest; do
        [[ -s $work/$side.err ]] && { echo "--- $side.err" >&2; tail -n 20 "$work/$side.err" >&2; }
    done
    fail "$@"
}

# The guest's d and left arrow are both player 2's FIRE: its two actions
# are spent (its gauge under the arena empty), player 1's are not.
guest_fired() {
    frame_stands || return 1
    boxes "yellow 20 170 29 175; yellow 280 170 289 175"
    ((counts[0] >= 20 && counts[1] <= 2))
}

# Waits for a window whose title matches PATTERN; prints its id.
window_titled() {
    local found=""
    for _ in $(seq 300); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
        [[ -n $found ]] && { echo "$found"; return 0; }
        sleep 0.05
    done
    return 1
}

# Both windows show SCREEN (a check of the harness) within SECONDS.
both_show() {
    local what=$1 seconds=$2 check=$3
    for side in host guest; do
        use "$side"
        seen_within "$seconds" "$check" || failed "the $side's window shows no $what within $seconds s (counts ${counts[*]})"
    done
}

start_display
start_window_manager

"$game" --host 0 </dev/null >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
host_window=$(window_titled '^Spronglehopper Shootz - waiting for the other player: give them ') ||
    failed "no window of the host waiting for the other player"
title=$(xdotool getwindowname "$host_window")
port=${title##*:}
[[ $port =~ ^[0-9]+$ ]] || failed "the host's title names no port: $title"
grep -q "give them .*:$port " "$work/host.err" || failed "the host's stderr does not say what its title says: $title"
echo "the host's title: $title"

"$game" --join "127.0.0.1:$port" </dev/null >"$work/guest.out" 2>"$work/guest.err" &
guest_pid=$!
host_window=$(window_titled '^Spronglehopper Shootz - online, player 1$') || failed "the host's window is not online"
guest_window=$(window_titled '^Spronglehopper Shootz - online, player 2$') || failed "the guest's window is not online"
# Side by side, each all picture, twice the game screen's size (a grab's
# every other pixel is then one of the screen's).
xdotool windowsize "$host_window" 640 480 windowmove "$host_window" 0 0
xdotool windowsize "$guest_window" 640 480 windowmove "$guest_window" 800 0

both_show "title" 20 is_title
use host
take_focus
press Return
both_show "menu" 15 is_menu
press Down
both_show "menu with the marker on \"2 Player Match\"" 10 is_menu_on_match
press p
both_show "round card of a match" 15 is_match_card

use guest
take_focus
press Return
both_show "round" 15 is_round
take_aim miss
both_show "player 2's actions spent" 10 guest_fired
echo "the guest fired twice (d and the left arrow): player 2's actions spent in both windows"

use host
take_focus
won=""
for attempt in 1 2 3; do
    take_aim hit 1
    if seen_within 8 is_match_end; then
        won=$attempt
        break
    fi
done
[[ -n $won ]] || failed "no hit within three aimed shots"
both_show "winner's line" 10 is_match_end
((winner == 1)) || failed "the guest's window shows player $winner winning"
echo "player 1 won, in both windows"
press Return
both_show "\"Play Again? y/n\"" 15 is_play_again
press n Return
both_show "credits" 30 is_credits

# The same last screen in both windows, once both have drawn it all.
same=""
for _ in $(seq 100); do
    use host
    grab "$work/host.rows" || failed "no grab of the host's window"
    use guest
    grab "$work/guest.rows" || failed "no grab of the guest's window"
    cmp -s "$work/host.rows" "$work/guest.rows" && { same=1; break; }
    sleep 0.1
done
[[ -n $same ]] || failed "the two windows show different credits"
echo "both windows show the same credits"

# The guest's Enter counts once the credits wait for it (after the
# fanfare); pressed before, it is no key of the game. So it presses again.
use guest
take_focus
for _ in $(seq 40); do
    kill -0 "$host_pid" 2>/dev/null || break
    press Return
    sleep 0.25
done
# Both end by themselves (a sleeper of the harness's await_exit, killed
# before it runs, would run this script's exit trap: the games are waited
# for here instead).
for side in host guest; do
    pid=$([[ $side == host ]] && echo "$host_pid" || echo "$guest_pid")
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && failed "the $side's game still runs 10 s after the guest's Enter at the credits"
    wait "$pid"
    status=$?
    ((status == 0)) || failed "the $side's game ended with status $status"
    [[ $side == host ]] && host_pid="" || guest_pid=""
done
grep -q "the other player left" "$work/host.err" "$work/guest.err" && failed "a side said the other left"
echo "PASS: an online match in two windows, from the title to the credits"
