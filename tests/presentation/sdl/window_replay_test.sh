#!/usr/bin/env bash
# A whole cycle played in the real window by keystrokes, with its sound (SDL's
# disk output), and the replay the window keeps of every game played back in
# the headless runner and in the browser, and in the window itself:
#
#   the start-up count, the title, Enter, a tournament round (p) in which
#   player 1 fires down (a shot that hits nothing, so that the round goes
#   on) and t, y, m, m and b are pressed, k back to the title;
#   Enter, a two-player match in which both players fire, then a shot that
#   hits (aimed by the pictures), Enter, n and Enter, the credits, and Enter
#   there ends the game.
#
# The window's state folder then holds one replay, of this run, ended. The
# runner plays it with every digest matching; the page plays it (run fast,
# Shift and Tab held) to the runner's picture and state at its last main-loop
# pass and to the runner's state at the end. The window plays it, and the
# runner's replay of the test scripts' whole cycle, which the page plays as
# well, and a game played in the page and kept there (the page's own kept
# games play in the runner in the browser test).
#
#   window_replay_test.sh GAME RUNNER SOURCE_DIR WEB_BUILD_DIR
set -uo pipefail

game=${1:?game binary}
runner=${2:?headless runner}
source_dir=${3:?source directory}
web_dir=${4:?web build directory}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

start_display
start_game "$game" "${SoundToNowhere[@]}"
await_count
take_focus

await_screen "title" 20 is_title
press Return
await_screen "menu" 15 is_menu
press p
await_screen "round card of a tournament" 15 is_tournament_card
press Return
await_screen "round" 15 is_round
press s t t y m m b
echo "a tournament round: player 1's down shot; t, y, m, m, b"
press k
await_screen "title after k" 15 is_title

press Return
await_screen "menu" 15 is_menu
press Down
await_screen "menu with the marker on \"2 Player Match\"" 10 is_menu_on_match
press p
await_screen "round card of a match" 15 is_match_card
press Return
await_screen "round" 15 is_round
take_aim miss
await_screen "shots in flight" 10 shots_fly
echo "a match: both players' shots in flight"
won=""
for attempt in 1 2 3; do
    take_aim hit 2
    if seen_within 8 is_match_end; then
        won=$attempt
        break
    fi
    is_round || fail "neither the round nor the winner's line after player 2's shot"
done
[[ -n $won ]] || fail "three aimed shots of player 2 and no hit"
press Return
await_screen "\"Play Again? y/n\"" 10 is_play_again
press n Return
await_screen "credits" 20 is_credits
sleep 2.5  # the fanfare plays out before the credits wait for Enter
end_with_key Return
((status == 0)) || fail "Enter at the credits ended the game with status $status"
[[ ! -s $work/game.err ]] || fail "the game wrote on stderr: $(cat "$work/game.err")"

# The replay the window kept.
replays=("$XDG_STATE_HOME"/spronglehopper/replays/*.replay)
((${#replays[@]} == 1)) && [[ -f ${replays[0]} ]] || fail "not one replay in the state folder: ${replays[*]}"
replay=${replays[0]}
[[ $(basename "$replay") =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.replay$ ]] ||
    fail "the replay is not named by its date and time: $replay"
head -n 1 "$replay" | grep -q '^spronglehopper-replay 1 [^ ]* window$' || fail "no window replay: $(head -n 1 "$replay")"
tail -n 1 "$replay" | grep -q '^end [0-9]* [0-9]* [0-9a-f]\{16\}$' || fail "the replay does not end with the game's end"
for record in time sound tick wait clock key round; do
    grep -q "^$record " "$replay" || fail "the replay holds no $record record"
done
echo "the window kept $(basename "$replay"): $(wc -c <"$replay") bytes, $(grep -c '^round ' "$replay") rounds"

# The runner plays REPLAY to its end, every digest matching, and looks at its
# last main-loop pass and its end, in the folder OUT; sets `passes`.
runner_plays() {
    local replay=$1 out=$2
    printf 'until ended 86400000\nstate end\n' >"$work/end.txt"
    "$runner" --replay "$replay" --out "$out" "$work/end.txt" >"$work/runner.out" 2>"$work/runner.err" ||
        fail "the runner could not play $replay: $(cat "$work/runner.err")"
    passes=$(sed -n 's/.*"mainLoopPasses": *\([0-9]*\).*/\1/p' "$out/end.json")
    [[ -n $passes ]] && ((passes > 0)) || fail "no main-loop passes in the runner's end state"
    printf 'until pass %s 86400000\nsnap last_pass\nstate last_pass\nuntil ended 86400000\nstate end\n' "$passes" \
        >"$work/look.txt"
    "$runner" --replay "$replay" --out "$out" "$work/look.txt" >"$work/runner.out" 2>"$work/runner.err" ||
        fail "the runner could not play $replay: $(cat "$work/runner.err")"
}
# The page plays REPLAY to the runner's picture and states of OUT; with a
# third argument, FILE, a game played in the page by keys is kept in FILE.
page_plays() {
    SHOOTZ_REPLAY=$1 SHOOTZ_EXPECTED=$2 SHOOTZ_LAST_PASS=$passes SHOOTZ_KEEP_GAME=${3:-} \
        bash "$source_dir/tests/web/run_browser_test.sh" "$source_dir" "$web_dir" "$runner" replay_test.js \
        >"$work/page.out" 2>&1 || { tail -n 40 "$work/page.out" >&2; fail "the page did not play $1 as the runner"; }
}

runner_plays "$replay" "$work/runner"
echo "the runner played it: $(cat "$work/runner.out"), $passes main-loop passes"
page_plays "$replay" "$work/runner"
echo "the page played it to the runner's picture and state at pass $passes and to its end"

# The window plays replays back: its own, with keys pressed that do nothing
# but its own (Space pauses, Tab with Shift runs it fast), to the end, every
# digest matching; and the runner's replay of the test scripts' whole cycle,
# which the page plays as well.
start_replay "$game" "$replay"
await_screen "the replayed title" 20 is_title
press Return d Left p
# The replay keeps the recorded game's pace, the waits of a test on a busy
# machine too: run 4 times as fast up to a round, where the picture moves.
xdotool keydown Tab || fail "xdotool could not hold Tab"
await_screen "a replayed round" 120 is_round
xdotool keyup Tab
press space
# The title says so once the pause has begun.
for _ in $(seq 200); do
    [[ $(xdotool getwindowname "$window" 2>/dev/null) == *" - replay paused: Space goes on" ]] && break
    sleep 0.05
done
[[ $(xdotool getwindowname "$window" 2>/dev/null) == *" - replay paused: Space goes on" ]] ||
    fail "the window's title does not say the replay is paused: $(xdotool getwindowname "$window")"
grab "$work/paused1.rows" || fail "no picture of the paused replay"
sleep 1
grab "$work/paused2.rows" || fail "no picture of the paused replay"
cmp -s "$work/paused1.rows" "$work/paused2.rows" || fail "the picture changed while the replay was paused"
press space
await_replay_end "the replay run fast"
((status == 0)) || fail "the replay in the window ended with status $status: $(cat "$work/game.err")"
[[ ! -s $work/game.err ]] || fail "the replay in the window wrote on stderr: $(cat "$work/game.err")"
echo "the window played its replay to the end, paused and run fast, the game's keys doing nothing"

"$runner" --clock 50000 --out "$work/cycle" --record "$work/cycle.replay" "$source_dir/tests/data/scripts/whole_cycle.txt" \
    >/dev/null 2>"$work/runner.err" || fail "the runner could not record the whole cycle: $(cat "$work/runner.err")"
runner_plays "$work/cycle.replay" "$work/cycle-played"
page_plays "$work/cycle.replay" "$work/cycle-played" "$work/page.replay"
echo "the page played the runner's replay of the whole cycle as the runner does, and kept a game of its own"
start_replay "$game" "$work/cycle.replay"
await_screen "the title of the runner's whole cycle" 20 is_title
await_replay_end "the runner's whole cycle run fast"
((status == 0)) || fail "the runner's replay in the window ended with status $status: $(cat "$work/game.err")"
echo "the window played the runner's replay of the whole cycle to its end"

start_replay "$game" "$work/page.replay"
await_screen "the title of the page's game" 20 is_title
await_replay_end "the page's game run fast"
((status == 0)) || fail "the page's game in the window ended with status $status: $(cat "$work/game.err")"
[[ ! -s $work/game.err ]] || fail "the page's game in the window wrote on stderr: $(cat "$work/game.err")"
echo "the window played the page's game to its end, every digest matching"
