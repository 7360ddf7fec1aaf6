#!/usr/bin/env bash
# The real game in a real window, on a virtual X display, and what it says
# when the machine fails it.
#
#   game_window_test.sh MODE GAME [LIMIT]
#
#   window         the window "Spronglehopper Shootz" opens, the start-up
#                  count shows in green, then the title screen, which Esc
#                  does not end; Enter, the menu; p, the round card; Enter, a
#                  round; Esc there ends the game with status 0 within LIMIT
#                  ms (100)
#   resize         without a window manager: in a round the window is resized
#                  to several sizes, then F11 asks for fullscreen; Esc then
#                  ends the game with status 0 within LIMIT ms
#   close          under a window manager (openbox), closing the window with
#                  Alt+F4 as soon as the window manager has activated it (at
#                  the start-up count or the title after it) ends the game
#                  with status 0 within LIMIT ms
#   no-display     without a display: one line on stderr and status 1
#   no-server      DISPLAY names a display no X server answers on: one line
#                  saying that display cannot be opened, status 1
#   display-lost   the X server goes away in the middle of a round: the game
#                  ends with status 1 and one line of its own, not Xlib's
#   no-sound-card  the audio output cannot be opened: only the game's one
#                  line about it on stderr (not the audio library's)
set -uo pipefail

mode=${1:?mode}
game=${2:?game binary}
limit=${3:-100}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

# Stderr, $work/game.err, holds exactly one line matching PATTERN.
said_one_line() {
    local lines
    lines=$(wc -l <"$work/game.err")
    ((lines == 1)) && grep -Eq "$1" "$work/game.err" ||
        fail "stderr is not one line matching /$1/ but $lines: $(cat "$work/game.err")"
    echo "said: $(cat "$work/game.err")"
}

# Ends the game with KEY and holds it to status 0 within the limit.
ends_on() {
    local key=$1 where=$2
    end_with_key "$key"
    ((status == 0)) || fail "$key $where ended the game with status $status"
    ((took <= limit)) || fail "the game took $took ms to end after $key $where (limit $limit ms)"
    echo "$key $where ended the game with status 0 after $took ms"
}

# From the start-up count to a round of a tournament, checking each screen.
play_to_a_round() {
    await_count
    echo "window $window on $DISPLAY shows the start-up count: $counted green pixels"
    take_focus
    # Keys sent before the title would go to the start-up count, which
    # reads and drops them.
    await_screen "title" 20 is_title
    press Escape
    sleep 0.5
    kill -0 "$game_pid" 2>/dev/null || fail "Esc at the title ended the game"
    press Return
    await_screen "menu" 15 is_menu
    press p
    await_screen "round card" 15 is_tournament_card
    press Return
    await_screen "round" 15 is_round
    echo "title, menu, round card and round shown"
}

case $mode in
    no-display)
        env -u DISPLAY -u WAYLAND_DISPLAY "$game" </dev/null >"$work/game.out" 2>"$work/game.err"
        status=$?
        ((status == 1)) || fail "status $status without a display, not 1"
        said_one_line 'no display'
        ;;
    no-server)
        # Xvfb -displayfd numbers its displays from 0 up, so nobody takes
        # this one.
        env -u WAYLAND_DISPLAY DISPLAY=:65534 "$game" </dev/null >"$work/game.out" 2>"$work/game.err"
        status=$?
        ((status == 1)) || fail "status $status for a display with no server, not 1"
        said_one_line '^Spronglehopper Shootz: .*the display ":65534" cannot be opened'
        ;;
    window)
        start_display
        start_game "$game" "${SoundToNowhere[@]}"
        play_to_a_round
        ends_on Escape "in the round"
        ;;
    resize)
        start_display
        start_game "$game" "${SoundToNowhere[@]}"
        play_to_a_round
        for size in "800 600" "1600 1200" "300 200" "1000 900"; do
            xdotool windowsize "$window" $size || fail "xdotool could not resize the window to $size"
            sleep 0.2
        done
        # Fullscreen asked for: with no window manager to grant it, the
        # window stays as it is.
        press F11
        sleep 0.5
        ends_on Escape "in the round after resizes and F11"
        ;;
    close)
        start_display
        start_window_manager
        start_game "$game" "${SoundToNowhere[@]}"
        take_focus
        ends_on alt+F4 "at the start"
        ;;
    display-lost)
        start_display
        start_game "$game" "${SoundToNowhere[@]}"
        play_to_a_round
        kill -KILL "$display_pid"
        { wait "$display_pid"; } 2>/dev/null
        display_pid=""
        await_exit "its display went away"
        ((status == 1)) || fail "status $status when the display went away, not 1"
        said_one_line "^Spronglehopper Shootz: the display $DISPLAY went away$"
        ;;
    no-sound-card)
        start_display
        start_game "$game" "${NoSoundCard[@]}"
        # The title's tune opens the audio output.
        await_screen "title" 20 is_title
        for _ in $(seq 100); do
            [[ -s $work/game.err ]] && break
            sleep 0.05
        done
        kill -TERM "$game_pid"
        await_exit "SIGTERM"
        ((status == 0)) || fail "SIGTERM ended the game with status $status"
        said_one_line '^No audio output \(.*\): the game is silent$'
        ;;
    *) fail "unknown mode $mode" ;;
esac
