#!/usr/bin/env bash
# The real game in a real window, on a virtual X display.
#
#   game_window_test.sh window GAME      the window "Spronglehopper Shootz"
#                                        opens, the calibration numbers show in
#                                        green, then the title screen, which Esc
#                                        does not end; Enter, the menu; p, the
#                                        round card; Enter, a round; Esc there
#                                        ends the game with status 0 within a
#                                        second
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

# Grabs the window into FILE, sampled at the game screen's 320x200 pixels
# (the window is 4:3 on this 4:3 display, so it is all picture). False when
# the window is not shown yet.
grab() {
    import -window "$window" -filter point -resize '320x200!' -depth 8 "rgb:$1" 2>/dev/null
}

# Sets counts of the colours the checks look for in a grab, each give or
# take a little for the smoothing: `green` (colour 2, the calibration
# numbers and the title's maker lines), `yellow` (14, the title's controls
# and rules), `red` (4, the menu's options), `white` (15), `gauges` (colour
# 14 in the rows of the action squares, y 170 to 175) and `walls` (white on
# the frame's top row and side walls, x 5 and 315).
count() {
    local counts
    counts=$(od -An -v -tu1 -w3 "$1" 2>/dev/null |
        awk 'function near(v, w) { return v >= w - 10 && v <= w + 10 }
             { i = NR - 1; x = i % 320; y = int(i / 320) }
             near($1, 0) && near($2, 170) && near($3, 0) { green++ }
             near($1, 255) && near($2, 255) && near($3, 85) { yellow++; if (y >= 170 && y <= 175) gauges++ }
             near($1, 170) && near($2, 0) && near($3, 0) { red++ }
             near($1, 255) && near($2, 255) && near($3, 255) {
                 white++
                 if ((y == 5 && x >= 5 && x <= 315) || ((x == 5 || x == 315) && y > 5 && y <= 160)) walls++
             }
             END { print NR + 0, green + 0, yellow + 0, red + 0, white + 0, gauges + 0, walls + 0 }')
    read -r pixels green yellow red white gauges walls <<<"$counts"
    ((pixels == 64000)) || green=0 yellow=0 red=0 white=0 gauges=0 walls=0
}

# Polls the window until `check` holds, for up to `seconds`; `what` names
# the screen for the message.
await_screen() {
    local what=$1 seconds=$2 check=$3
    local deadline=$(($(now_ms) + seconds * 1000))
    while (($(now_ms) < deadline)); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $what"
        grab "$work/grab.rgb" && count "$work/grab.rgb" || count /dev/null
        eval "(( $check ))" && return 0
        sleep 0.05
    done
    fail "no $what within $seconds s (green $green, yellow $yellow, red $red, white $white, gauges $gauges, walls $walls)"
}

# The calibration numbers in green, before the title brings its yellow. They
# show for about a second only, so the window is grabbed back to back for a
# while and the grabs are looked at afterwards, in order.
seen=""
title=""
frames=0
deadline=$(($(now_ms) + 10000))
while [[ -z $seen && -z $title ]] && (($(now_ms) < deadline)); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the calibration"
    first=$frames
    until_ms=$(($(now_ms) + 2500))
    while (($(now_ms) < until_ms)); do
        grab "$work/frame$frames.rgb" && frames=$((frames + 1))
    done
    for ((i = first; i < frames; i++)); do
        count "$work/frame$i.rgb"
        ((green >= 300 && yellow < 50)) && { seen=$green; break; }
        ((yellow >= 600)) && { title=1; break; }
    done
done
rm -f "$work"/frame*.rgb
[[ -n $seen ]] || fail "no calibration numbers in $frames grabs of the window${title:+ before the title}"
echo "window $window on $DISPLAY shows the calibration: $seen green pixels (grab $i of $frames)"

timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the keyboard focus"

# The title's rows of controls and rules are yellow; it waits for a line
# ended by Enter. Keys sent before the title would go to the calibration,
# which reads and drops them.
await_screen "title" 15 "yellow >= 600"
echo "title: $yellow yellow pixels"
xdotool key Escape
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "Esc at the title ended the game"
xdotool key Return

# The menu's options and help are red; p starts play.
await_screen "menu" 15 "red >= 800 && yellow < 300"
echo "menu: $red red pixels"
xdotool key p

# The round card: the arena's white frame and the card's text; Enter starts
# the round.
await_screen "round card" 15 "walls >= 500 && white >= 900"
echo "round card: $white white pixels"
xdotool key Return

# In play the frame stands and the first movement step draws both players'
# two action squares in yellow.
await_screen "round" 15 "walls >= 500 && gauges >= 80"
echo "round: $walls pixels of the frame, $gauges of the action squares"

sent=$(now_ms)
xdotool key Escape
await_end "Esc in the round"
((status == 0)) || fail "the game ended with status $status after Esc"
((took <= 1000)) || fail "the game took $took ms to end after Esc"
echo "Esc in the round ended the game with status 0 after $took ms"
