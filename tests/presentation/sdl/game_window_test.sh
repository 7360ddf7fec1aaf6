#!/usr/bin/env bash
# The real game in a real window, on a virtual X display, and what it says
# when the machine fails it.
#
#   game_window_test.sh MODE GAME
#
# The game ends on its keys with status 0 and nothing on stderr; how
# quickly is a figure of `make measure`, not a check.
#
#   window         the window "Spronglehopper Shootz" opens, the start-up
#                  count shows in green, then the title screen, which Esc
#                  does not end; Enter, the menu; p, the round card; Enter, a
#                  round; Esc there ends the game
#   resize         without a window manager: in a round the window is resized
#                  to several sizes, then F11 asks for fullscreen; Esc then
#                  ends the game
#   close          under a window manager (openbox), closing the window with
#                  Alt+F4 as soon as the window manager has activated it (at
#                  the start-up count or the title after it) ends the game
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
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

# Stderr, $work/game.err, holds exactly one line matching PATTERN.
said_one_line() {
    local lines
    lines=$(wc -l <"$work/game.err")
    ((lines == 1)) && grep -Eq "$1" "$work/game.err" ||
        fail "stderr is not one line matching /$1/ but $lines: $(cat "$work/game.err")"
    echo "said: $(cat "$work/game.err")"
}

# Ends the game with KEY: status 0 and not a line on stderr.
ends_on() {
    local key=$1 where=$2
    end_with_key "$key"
    ((status == 0)) || fail "$key $where ended the game with status $status"
    [[ ! -s $work/game.err ]] || fail "the game wrote on stderr: $(cat "$work/game.err")"
    report_end "$key $where"
}

# From the start-up count to a round of a tournament, checking each screen.
play_to_a_round() {
    await_count
    echo "window $window on $DISPLAY shows the start-up count: $counted green pixels"
    take_focus
    # Keys sent before the title would go to the start-up count, which
    # reads and drops them.
    await_screen "title" 20 is_title
    # The menu after Enter shows that the Esc before it was read and did
    # not end the game.
    press Escape Return
    seen_within 15 is_menu || {
        game_runs || fail "Esc at the title ended the game"
        fail "no menu within 15 s of Esc and Enter at the title"
    }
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
        unused=$(unused_display)
        env -u WAYLAND_DISPLAY DISPLAY=":$unused" "$game" </dev/null >"$work/game.out" 2>"$work/game.err"
        status=$?
        ((status == 1)) || fail "status $status for a display with no server, not 1"
        said_one_line "^Spronglehopper Shootz: .*the display \":$unused\" cannot be opened"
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
            timeout "$HangSeconds" xdotool windowsize --sync "$window" $size ||
                fail "the window did not take the size $size"
        done
        # Fullscreen asked for: with no window manager to grant it, the
        # window stays as it is. The keys are read in order, so Esc comes
        # after it.
        press F11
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
        # Killed, as a crashed server would go: the game learns of it from
        # its connection alone.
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
        for _ in $(seq $((HangSeconds * 20))); do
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
