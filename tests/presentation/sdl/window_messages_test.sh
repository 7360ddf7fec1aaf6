#!/usr/bin/env bash
# What the game tells a player about its window: the one line it gives when
# no window can be shown, the help's word on Esc, and the size the window
# opens at on a small desktop.
#
#   window_messages_test.sh MODE GAME
#
#   no-window      where SDL_VIDEODRIVER or the environment leaves no window
#                  to show, each time one line of the game's own that says
#                  why (never a library's, never "no X server" beside a live
#                  one, never broken by the bytes of a variable), status 1
#   help           --help says where Esc ends the game: during the start-up
#                  count or a round
#   small-desktop  on a 1024x768 screen under a window manager (openbox),
#                  with no panel, a panel at the bottom and one at the top:
#                  the window and its frame lie inside the usable part of the
#                  desktop, at the largest 4:3 size that fits
set -uo pipefail

mode=${1:?mode}
game=${2:?game binary}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

# The clean-up is this shell's alone: a child forked for `sleep 10 &` and
# killed before it has become sleep runs the EXIT trap it inherited, and
# would take the display and the work folder from under the test.
main_shell=$BASHPID
panel_pid=""
finish() {
    [[ $BASHPID == "$main_shell" ]] || return 0
    [[ -n $panel_pid ]] && kill "$panel_pid" 2>/dev/null
    cleanup
}
trap finish EXIT

# Runs the game with the environment changes given (NAME=VALUE, or -u NAME)
# and holds it to status 1 and one line on stderr matching PATTERN.
says_only() {
    local pattern=$1 status lines
    shift
    timeout 10 env "$@" "$game" </dev/null >"$work/game.out" 2>"$work/game.err"
    status=$?
    lines=$(wc -l <"$work/game.err")
    ((status == 1)) || fail "status $status with ${*@Q}, not 1 (stderr: $(cat "$work/game.err"))"
    ((lines == 1)) && grep -Eq "$pattern" "$work/game.err" ||
        fail "with ${*@Q}, stderr is not one line matching /$pattern/ but $lines: $(cat "$work/game.err")"
    echo "with ${*@Q}: $(cat "$work/game.err")"
}

# A top-level window's inside (x y width height) and its frame (left right
# top bottom), or false while it has no frame yet.
read_geometry() {
    local info extents
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    inside=($(awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                   /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }' <<<"$info"))
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)
    [[ $extents == *=* ]] || return 1
    frame=($(tr -d , <<<"${extents#*= }"))
    ((${#frame[@]} == 4))
}

# The desktop's usable part (x y width height), as the window manager says.
read_work_area() {
    work_area=($(xprop -root _NET_WORKAREA 2>/dev/null | tr -d , | awk -F'= ' '{ print $2 }' | cut -d' ' -f1-4))
    ((${#work_area[@]} == 4))
}

# True when the framed window lies inside the usable desktop and its inside
# is 4:3 and as large as fits: as wide, or as tall, as the frame leaves room
# for (a pixel of rounding either way).
window_fits() {
    read_geometry "$window" && read_work_area || return 1
    local x=${inside[0]} y=${inside[1]} w=${inside[2]} h=${inside[3]}
    local left=${frame[0]} right=${frame[1]} top=${frame[2]} bottom=${frame[3]}
    local ax=${work_area[0]} ay=${work_area[1]} aw=${work_area[2]} ah=${work_area[3]}
    local roomw=$((aw - left - right)) roomh=$((ah - top - bottom))
    ((x - left >= ax && y - top >= ay && x + w + right <= ax + aw && y + h + bottom <= ay + ah)) || return 1
    ((w * 3 - h * 4 <= 4 && h * 4 - w * 3 <= 4)) || return 1
    ((w >= roomw - 1 || h >= roomh - 1))
}

# Reserves SIZE pixels at the screen's EDGE (top or bottom) for the panel, or
# none for "none", and waits until the window manager's usable area says so.
set_panel() {
    local edge=$1 size=$2 strut="0, 0, 0, 0"
    [[ $edge == top ]] && strut="0, 0, $size, 0"
    [[ $edge == bottom ]] && strut="0, 0, 0, $size"
    xprop -id "$panel" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "$strut" || fail "xprop could not set the panel's strut"
    local want_y=0 want_h=768
    [[ $edge == top ]] && want_y=$size
    [[ $edge != none ]] && want_h=$((768 - size))
    local deadline=$(($(now_ms) + 10000))
    until read_work_area && ((work_area[1] == want_y && work_area[3] == want_h)); do
        (($(now_ms) < deadline)) || fail "openbox did not leave $want_h rows from $want_y for the panel within 10 s"
        sleep 0.05
    done
}

case $mode in
    no-window)
        start_display 1024x768
        says_only '^Spronglehopper Shootz: SDL_VIDEODRIVER=dummy names a video driver that shows no window$' \
            SDL_VIDEODRIVER=dummy
        says_only '^Spronglehopper Shootz: SDL_VIDEODRIVER=offscreen names a video driver that shows no window$' \
            SDL_VIDEODRIVER=offscreen
        # The environment's bytes never break the line.
        says_only '^Spronglehopper Shootz: SDL_VIDEODRIVER=dum\\x0Amy names a video driver that cannot start here' \
            SDL_VIDEODRIVER=$'dum\nmy'
        # Wayland's library complains of a missing XDG_RUNTIME_DIR itself.
        says_only '^Spronglehopper Shootz: SDL_VIDEODRIVER=wayland names a video driver that cannot start here' \
            -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=shootz-no-such-compositor SDL_VIDEODRIVER=wayland
        says_only '^Spronglehopper Shootz: no display to open the window on \(' \
            -u XDG_RUNTIME_DIR -u DISPLAY WAYLAND_DISPLAY=shootz-no-such-compositor
        ;;
    help)
        "$game" --help >"$work/help" 2>"$work/game.err" || fail "--help ended with status $?"
        grep -Eq '^ *Esc +end the game .*start-up count.* round' "$work/help" ||
            fail "--help does not say where Esc ends the game: $(grep Esc "$work/help")"
        echo "--help: $(grep Esc "$work/help")"
        ;;
    small-desktop)
        start_display 1024x768
        start_window_manager
        # Any small window will do for the panel: its strut is what counts.
        xeyes -geometry 1024x30+0+0 >/dev/null 2>&1 &
        panel_pid=$!
        panel=$(timeout 10 xdotool search --sync --class xeyes 2>/dev/null | head -n 1)
        [[ -n $panel ]] || fail "the panel's window did not appear within 10 s"
        for case in "none 0" "bottom 40" "top 30"; do
            set_panel $case
            # The first window each time, not the one the last case left
            # in settings.conf.
            rm -rf "$XDG_CONFIG_HOME"
            start_game "$game" "${SoundToNowhere[@]}"
            deadline=$(($(now_ms) + 10000))
            until window_fits; do
                kill -0 "$game_pid" 2>/dev/null || fail "the game ended with the panel $case"
                (($(now_ms) < deadline)) || break
                sleep 0.05
            done
            window_fits || fail "with the panel $case the window's inside ${inside[*]} in a frame of" \
                "${frame[*]} does not fit the usable desktop ${work_area[*]} at 4:3"
            echo "panel $case: usable ${work_area[*]}, window ${inside[2]}x${inside[3]} at" \
                "${inside[0]},${inside[1]}, frame ${frame[*]}"
            kill -TERM "$game_pid"
            await_exit SIGTERM
            ((status == 0)) || fail "SIGTERM ended the game with status $status"
        done
        ;;
    *) fail "unknown mode $mode" ;;
esac
