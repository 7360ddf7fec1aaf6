#!/usr/bin/env bash
# The real game in a real window, on a virtual X display.
#
#   game_window_test.sh window GAME      the window opens with its title, the
#                                        calibration numbers show in green, and
#                                        Esc sent to it ends the game with status
#                                        0 within a second
#   game_window_test.sh close GAME       under a window manager (openbox),
#                                        closing the window with Alt+F4 ends the
#                                        game with status 0
#   game_window_test.sh no-display GAME  without a display: one line on stderr
#                                        and status 1
set -uo pipefail

mode=${1:?mode}
game=${2:?game binary}
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""

fail() {
    echo "FAIL: $*" >&2
    for f in game.err xvfb.log wm.log; do [[ -s $work/$f ]] && { echo "--- $f" >&2; tail -n 20 "$work/$f" >&2; }; done
    exit 1
}

cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to 5 s for the game to end; sets `took` (ms since `sent`) and
# `status`.
await_end() {
    local ended=""
    for _ in $(seq 500); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            ended=$(now_ms)
            break
        fi
        sleep 0.01
    done
    [[ -n $ended ]] || fail "the game still runs 5 s after $1"
    wait "$game_pid"
    status=$?
    game_pid=""
    took=$((ended - sent))
}

if [[ $mode == no-display ]]; then
    env -u DISPLAY -u WAYLAND_DISPLAY "$game" </dev/null >"$work/out" 2>"$work/err"
    status=$?
    [[ $status -eq 1 ]] || fail "status $status without a display, not 1"
    lines=$(wc -l <"$work/err")
    [[ $lines -eq 1 ]] || fail "$lines lines on stderr, not one: $(cat "$work/err")"
    grep -qi 'no display' "$work/err" || fail "stderr does not say there is no display: $(cat "$work/err")"
    echo "no display: status 1, said: $(cat "$work/err")"
    exit 0
fi

[[ $mode == window || $mode == close ]] || fail "unknown mode $mode"

# Xvfb picks a free display itself and tells its number.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY

if [[ $mode == close ]]; then
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
fi

"$game" </dev/null >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Spronglehopper Shootz$' 2>/dev/null | head -n 1)
    [[ -n $window ]] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
done
[[ -n $window ]] || fail "no window titled \"Spronglehopper Shootz\" within 10 s"

if [[ $mode == close ]]; then
    # Once the window manager has taken the window, Alt+F4 asks it to close.
    active=""
    for _ in $(seq 50); do
        timeout 2 xdotool windowactivate --sync "$window" >/dev/null 2>&1
        active=$(xdotool getactivewindow 2>/dev/null)
        [[ $active == "$window" ]] && break
        sleep 0.1
    done
    [[ $active == "$window" ]] || fail "the window manager did not activate the window"
    sent=$(now_ms)
    xdotool key alt+F4
    await_end "closing the window"
    ((status == 0)) || fail "the game ended with status $status when its window was closed"
    echo "closing the window ended the game with status 0 after $took ms"
    exit 0
fi

# The numbers are colour 2, RGB(0,170,0): count screen pixels of that colour
# (give or take a little for the smoothing) until there are enough.
green=0
for _ in $(seq 50); do
    import -window root -depth 8 "rgb:$work/shot.rgb" 2>/dev/null || fail "no screenshot"
    green=$(od -An -v -tu1 -w3 "$work/shot.rgb" |
        awk '$1 <= 8 && $2 >= 162 && $2 <= 178 && $3 <= 8 { n++ } END { print n + 0 }')
    ((green >= 2000)) && break
    sleep 0.1
done
((green >= 2000)) || fail "only $green green pixels on the screen: no calibration numbers"
echo "window $window on $DISPLAY shows $green green pixels"

timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the keyboard focus"
sent=$(now_ms)
xdotool key Escape
await_end Esc
((status == 0)) || fail "the game ended with status $status after Esc"
((took <= 1000)) || fail "the game took $took ms to end after Esc"
echo "Esc ended the game with status 0 after $took ms"
