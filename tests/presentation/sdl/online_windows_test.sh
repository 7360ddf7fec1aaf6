#!/usr/bin/env bash
# An online two-player match between two windows of the game on one virtual
# X display, played by keystrokes on both sides as two players would, each
# window focused in turn: the host's title bar says what to give the other
# player; the guest joins; the host's Enter leaves the title, its Down and
# p start a match in both windows; the guest's Enter ends the round card;
# the guest fires (its d and its left arrow, both player 2's FIRE) and
# misses, spending both its actions; the guest's game stops a moment, and
# the host's window, waiting for its keys, holds its picture and stays
# alive; the host's aimed shot wins the round and the match; the host's
# Enter, n and Enter lead both to the credits, where both windows show the
# same picture; the guest's Enter ends both games with status 0. Each kept
# its replay of the match, and both play back in the headless runner to the
# same end.
#
#   online_windows_test.sh GAME RUNNER
set -uo pipefail

game=${1:?game binary}
runner=${2:?headless runner}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

host_pid="" guest_pid="" host_window="" guest_window=""
# The harness's look, keys and aim go to one game at a time: this one.
use() {
    if [[ $1 == host ]]; then game_pid=$host_pid window=$host_window; else game_pid=$guest_pid window=$guest_window; fi
}
stop_both() {
    [[ $BASHPID == "$harness_pid" ]] || return 0  # a background subshell's exit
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

env "${SoundToNowhere[@]}" "$game" --host 0 </dev/null >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
host_window=$(window_titled '^Spronglehopper Shootz - waiting for the other player: give them ') ||
    failed "no window of the host waiting for the other player"
title=$(xdotool getwindowname "$host_window")
port=${title##*:}
[[ $port =~ ^[0-9]+$ ]] || failed "the host's title names no port: $title"
grep -q "give them .*:$port " "$work/host.err" || failed "the host's stderr does not say what its title says: $title"
echo "the host's title: $title"

env "${SoundToNowhere[@]}" "$game" --join "127.0.0.1:$port" </dev/null >"$work/guest.out" 2>"$work/guest.err" &
guest_pid=$!
host_window=$(window_titled '^Spronglehopper Shootz - online, player 1, input delay [0-9]+ ms$') || failed "the host's window is not online"
guest_window=$(window_titled '^Spronglehopper Shootz - online, player 2, input delay [0-9]+ ms$') || failed "the guest's window is not online"
# Both titles show the delay the host chose, and both stderrs say it.
delay=$(xdotool getwindowname "$host_window")
delay=${delay##*, }
[[ $(xdotool getwindowname "$guest_window") == *", $delay" ]] || failed "the two titles show different delays"
grep -q "$delay" "$work/host.err" && grep -q "$delay" "$work/guest.err" || failed "stderr does not say the $delay"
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

# The guest's game stops (its computer busy, its network gone quiet) and the
# host's waits for its keys: the picture holds, and the window stays alive,
# taking its own keys (F7: the volume in its title) and drawing the held
# picture afresh after a resize. Then the guest goes on, well within the
# ten seconds that would end the game.
kill -STOP "$guest_pid"
use host
take_focus
held=""
for _ in $(seq 60); do
    grab "$work/held.rows" && sleep 0.3 && grab "$work/held_too.rows" && cmp -s "$work/held.rows" "$work/held_too.rows" &&
        { held=1; break; }
done
[[ -n $held ]] || failed "the host's picture does not hold while the guest's keys are late"
press F7
for _ in $(seq 60); do
    [[ $(xdotool getwindowname "$host_window") == *"volume 90%"* ]] && break
    sleep 0.05
done
[[ $(xdotool getwindowname "$host_window") == *"volume 90%"* ]] ||
    failed "the host's window did not take F7 while waiting: $(xdotool getwindowname "$host_window")"
xdotool windowsize --sync "$host_window" 320 240 && xdotool windowsize --sync "$host_window" 640 480
redrawn=""
for _ in $(seq 60); do
    grab "$work/held_too.rows" && cmp -s "$work/held.rows" "$work/held_too.rows" && { redrawn=1; break; }
    sleep 0.05
done
[[ -n $redrawn ]] || failed "the host's window was not drawn afresh after a resize while waiting"
kill -CONT "$guest_pid"
echo "while the guest's keys were late the host's picture held and its window took F7 and a resize"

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
grep -q "the other player left\|audio" "$work/host.err" "$work/guest.err" && failed "a side said more than it should"

# Each side's replay, played back by the runner: the same last state.
replays=("$work"/state/spronglehopper/replays/*.replay)
((${#replays[@]} == 2)) || failed "not two replays but ${#replays[@]}: ${replays[*]}"
printf 'until ended 600000\nstate last\n' >"$work/look.txt"
for i in 0 1; do
    mkdir -p "$work/played$i"
    "$runner" --replay "${replays[$i]}" --out "$work/played$i" "$work/look.txt" >"$work/played$i.out" 2>&1 ||
        failed "the runner could not play ${replays[$i]}: $(cat "$work/played$i.out")"
done
cmp -s "$work/played0/last.json" "$work/played1/last.json" || failed "the two replays end in different states"
grep -q '"screen": *"showCredits"' "$work/played0/last.json" || failed "the replay does not end at the credits"
echo "both replays play back in the runner to the same last state: $(cat "$work/played0.out")"
echo "PASS: an online match in two windows, from the title to the credits"
