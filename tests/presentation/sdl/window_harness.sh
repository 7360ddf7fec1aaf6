# The game in a real window on a virtual X display, for the window tests
# (sourced by them): Xvfb, a window manager on demand, the game, its window,
# keys sent with xdotool, grabs of the window looked at box by box, a
# marksman that plays a round by the pictures, and the time the game takes
# to end.
#
# Nothing here depends on how busy the machine is: each test has a display
# of its own, found free when it starts, and a folder of its own; it waits
# for the event it needs (a window, a picture, the end of the game), and a
# time bound only catches a hang. How quickly the game ends is a figure of
# `make measure` (scripts/measure.sh), which sets SHOOTZ_MEASURE=1 so that
# end_with_key takes it with care.
#
# Set here: work (a scratch directory), display_pid, wm_pid, game_pid,
# window; counts (by `boxes`); status and took (by `end_with_key`).

# A folder of the test's own, named after it so that nothing that sweeps
# other programs' temporary folders takes it.
work=$(mktemp -d "${TMPDIR:-/tmp}/shootz-window.XXXXXX") || { echo "FAIL: no scratch folder" >&2; exit 1; }
# The game's own files (its settings, the player's keys, screenshots, the
# games it records) go to the scratch folder, never to the home of whoever
# runs the tests.
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_PICTURES_DIR="$work/pictures"
# Only the test's own shell cleans up: a child forked for a background
# command and signalled before it has become that command still runs this
# shell's exit trap.
harness_pid=$BASHPID
# How long the game may take to end, or a window to show, before it counts
# as hung.
HangSeconds=10
display_pid=""
wm_pid=""
game_pid=""
window=""
counts=()

fail() {
    echo "FAIL: $*" >&2
    [[ -n $game_pid ]] && kill -CONT "$game_pid" 2>/dev/null
    for f in game.err display.log wm.log; do
        [[ -s $work/$f ]] && { echo "--- $f" >&2; tail -n 20 "$work/$f" >&2; }
    done
    exit 1
}

cleanup() {
    [[ $BASHPID == "$harness_pid" ]] || return 0
    if [[ -n $game_pid ]]; then
        kill -CONT "$game_pid" 2>/dev/null
        kill "$game_pid" 2>/dev/null
    fi
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    [[ -n $display_pid ]] && kill "$display_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The game has not ended (a game that has, but is not reaped yet, still
# answers kill -0).
game_runs() {
    local state
    read -r _ _ state _ 2>/dev/null <"/proc/$game_pid/stat" && [[ $state != Z ]]
}

# Microseconds and milliseconds of the wall clock, without a process;
# clock_us VAR sets VAR to the microseconds without a subshell either.
clock_us() { local t=${EPOCHREALTIME/[.,]/}; printf -v "$1" '%d' $((10#$t)); }
now_us() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t)); }
now_ms() { echo $(($(now_us) / 1000)); }

# Xvfb at SIZE (by default 1600x1200: 4:3, so the game's window is all
# picture). It picks a free display itself and tells its number: the first
# one whose sockets nobody holds (the abstract one is exclusive), so no other
# server, ours or another program's, shares it. -noreset: by default the
# server resets when its last client leaves, and a client connecting
# meanwhile (the window manager just after a look at the root window) is
# refused.
start_display() {
    Xvfb -displayfd 3 -screen 0 "${1:-1600x1200}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/display.log" 2>&1 &
    display_pid=$!
    for _ in $(seq 200); do
        [[ -s $work/display ]] && break
        kill -0 "$display_pid" 2>/dev/null || fail "Xvfb did not start"
        sleep 0.05
    done
    [[ -s $work/display ]] || fail "Xvfb gave no display number"
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset WAYLAND_DISPLAY
}

# Prints a display number that no X server listens on now, from the top of
# the range down (servers that pick their own number take the lowest free).
unused_display() {
    local n
    for ((n = 65534; n > 65000; n--)); do
        grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
        [[ -e /tmp/.X11-unix/X$n ]] && continue
        echo "$n"
        return 0
    done
    fail "no unused display number"
}

# openbox, once it has taken the screen (it says so on the root window): a
# window mapped while it starts up can be left unmapped and unmanaged.
start_window_manager() {
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 200); do
        obxprop --root 2>/dev/null | grep -q '^_NET_SUPPORTING_WM_CHECK(WINDOW)' && return 0
        kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start"
        sleep 0.05
    done
    fail "openbox did not take the screen within 10 s"
}

# Starts GAME, with any further arguments as its environment (NAME=VALUE),
# and waits for its window "Spronglehopper Shootz". The game runs in short
# slices and is held while the window is looked for, so however slowly the
# search goes, little of the start-up count has passed when it returns.
start_game() {
    local game=$1
    shift
    env "$@" "$game" </dev/null >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    local deadline=$(($(now_ms) + 3 * HangSeconds * 1000))
    while (($(now_ms) < deadline)); do
        sleep 0.05
        game_runs || fail "the game ended before its window appeared"
        kill -STOP "$game_pid" 2>/dev/null
        window=$(xdotool search --name '^Spronglehopper Shootz$' 2>/dev/null | head -n 1)
        kill -CONT "$game_pid" 2>/dev/null
        [[ -n $window ]] && return 0
    done
    fail "no window titled \"Spronglehopper Shootz\" within $((3 * HangSeconds)) s"
}

# The sound output for the game: SDL's disk driver writing to /dev/null, a
# real output at the pace of a sound card.
SoundToNowhere=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null)
# An ALSA device that is not there, on any machine.
NoSoundCard=(SDL_AUDIODRIVER=alsa AUDIODEV=shootz-no-such-device)

# Plays the replay FILE in GAME's window, with its sound, and gives the
# window the keyboard. A replay is given on the command line, so the game
# starts through a script of the test's own.
start_replay() {
    printf '#!/bin/sh\nexec "%s" --replay "%s"\n' "$1" "$2" >"$work/replaying"
    chmod +x "$work/replaying"
    start_game "$work/replaying" "${SoundToNowhere[@]}"
    take_focus
}

# Runs the replay fast (Shift and Tab held) to its end, and sets `status`;
# WHAT says which, for the failure. Run fast, the rest of a replay ends
# within a minute on a busy machine even in the sanitizer build.
await_replay_end() {
    xdotool keydown shift Tab || fail "xdotool could not hold Shift and Tab"
    local deadline=$(($(now_ms) + 60000))
    while game_runs && (($(now_ms) < deadline)); do sleep 0.1; done
    await_exit "$1"
    xdotool keyup Tab shift
}

# Gives the window the keyboard: through the window manager when there is
# one, directly otherwise.
take_focus() {
    if [[ -n $wm_pid ]]; then
        local active=""
        for _ in $(seq 50); do
            kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended"
            timeout 2 xdotool windowactivate --sync "$window" >/dev/null 2>&1
            active=$(xdotool getactivewindow 2>/dev/null)
            [[ $active == "$window" ]] && return 0
            sleep 0.1
        done
        fail "the window manager did not activate the window"
    fi
    timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the keyboard focus"
}

# Keys as xdotool names them, to the focused window, a little apart.
press() { xdotool key --delay 40 "$@" || fail "xdotool could not send $*"; }

# Grabs the window into FILE as 200 lines of 320 pixels, each pixel three
# numbers R G B: the window sampled at the game screen's size (a 640x480
# picture at every other pixel). False when the window is not shown yet.
grab() {
    import -window "$window" -filter point -resize '320x200!' -depth 8 rgb:- 2>/dev/null |
        od -An -v -tu1 -w960 >"$1.new" && (($(wc -l <"$1.new") == 200)) && mv "$1.new" "$1"
}

# Counts pixels of the last grab ($work/screen.rows) in boxes given as
# "COLOUR X0 Y0 X1 Y1" (corners included), separated by ";"; sets counts[i]
# for the i-th box. The colours are those of the game's palette, give or
# take a little for the window's smoothing; `lit` is any colour but black.
boxes() {
    local out
    out=$(awk -v wanted="$*" '
        BEGIN {
            rgb["black"] = "0 0 0"; rgb["green"] = "0 170 0"; rgb["red"] = "170 0 0"
            rgb["white"] = "255 255 255"; rgb["yellow"] = "255 255 85"; rgb["blue"] = "85 85 255"
            rgb["lime"] = "85 255 85"; rgb["pink"] = "255 85 85"
            n = split(wanted, list, ";")
            for (i = 1; i <= n; i++) {
                split(list[i], f, " ")
                colour[i] = f[1]; x0[i] = f[2]; y0[i] = f[3]; x1[i] = f[4]; y1[i] = f[5]
                split(colour[i] == "lit" ? "0 0 0" : rgb[colour[i]], c, " ")
                r[i] = c[1]; g[i] = c[2]; b[i] = c[3]
            }
        }
        function near(v, w) { return v >= w - 24 && v <= w + 24 }
        {
            y = NR - 1
            for (i = 1; i <= n; i++) {
                if (y < y0[i] || y > y1[i]) continue
                for (x = x0[i]; x <= x1[i]; x++) {
                    k = x * 3
                    same = near($(k + 1), r[i]) && near($(k + 2), g[i]) && near($(k + 3), b[i])
                    if (colour[i] == "lit" ? !same : same) hits[i]++
                }
            }
        }
        END { for (i = 1; i <= n; i++) printf "%d ", hits[i]; print "" }' "$work/screen.rows")
    read -r -a counts <<<"$out"
}

# Polls the window until CHECK (a command, usually a function calling
# `boxes`) succeeds, for up to SECONDS; false if it never does.
seen_within() {
    local seconds=$1 check=$2
    local deadline=$(($(now_ms) + seconds * 1000))
    while (($(now_ms) < deadline)); do
        game_runs || return 1
        if grab "$work/screen.rows" && $check; then return 0; fi
        sleep 0.05
    done
    return 1
}

# The same, failing the test with WHAT, the screen's name.
await_screen() {
    local what=$1 seconds=$2 check=$3
    seen_within "$seconds" "$check" && return 0
    game_runs || fail "the game ended while waiting for $what"
    fail "no $what within $seconds s (counts of the last look: ${counts[*]})"
}

# The start-up count shows for a second of the game's own time: the game
# is held while each grab is taken and looked at, then runs on a little, so
# the count cannot pass between two looks however slow they are (the game
# does not count a hold as time of its second). Looks for the green numbers
# at the left before the title brings its yellow; sets `counted` to the
# green pixels of the first grab that shows them.
await_count() {
    local looks=0 title=""
    local deadline=$(($(now_ms) + 3 * HangSeconds * 1000))
    counted=""
    while [[ -z $counted && -z $title ]] && (($(now_ms) < deadline)); do
        game_runs || fail "the game ended during the start-up count"
        kill -STOP "$game_pid" 2>/dev/null
        if grab "$work/screen.rows"; then
            looks=$((looks + 1))
            boxes "green 0 0 319 199; yellow 0 0 319 199"
            ((counts[0] >= 300 && counts[1] < 50)) && counted=${counts[0]}
            ((counts[1] >= 600)) && title=1
        fi
        kill -CONT "$game_pid" 2>/dev/null
        [[ -z $counted && -z $title ]] && sleep 0.02
    done
    [[ -n $counted ]] || fail "no start-up count in $looks grabs of the window${title:+ before the title}"
}

# Waits up to HangSeconds for the game to end, reaped by wait, not polled;
# sets `status`, and `ended_us` to the wall clock then. WHAT says after what,
# for the failure.
await_exit() {
    local sleeper ended
    # Ended already: no sleeper, which killed at once, before it has become
    # sleep, would run this shell's exit trap and say so on stderr.
    if ! game_runs; then
        wait "$game_pid"
        status=$?
        clock_us ended_us
        game_pid=""
        return 0
    fi
    sleep "$HangSeconds" &
    sleeper=$!
    wait -n -p ended "$game_pid" "$sleeper"
    status=$?
    clock_us ended_us
    [[ $ended == "$game_pid" ]] || fail "the game still ran $HangSeconds s after $1"
    kill "$sleeper" 2>/dev/null
    wait "$sleeper" 2>/dev/null
    game_pid=""
}

# Sends KEY (an xdotool key name) and waits for the game to end (see
# await_exit); sets `status` and `took`, the milliseconds from the moment
# xdotool has sent the key to the end of the process: a figure for
# `make measure`, never a check.
end_with_key() {
    local key=$1 sent
    if [[ ${SHOOTZ_MEASURE:-} == 1 ]]; then
        # The first key after the window took the focus costs the X server
        # and the window manager some 20 ms of their own before they pass
        # anything on; a Shift press, which types nothing, goes first.
        xdotool key --delay 0 shift || fail "xdotool could not send shift"
        sleep 0.1
    fi
    xdotool key --delay 0 "$key" || fail "xdotool could not send $key"
    clock_us sent
    await_exit "$key"
    took=$(((ended_us - sent + 500) / 1000))
}

# Prints that WHAT ended the game with status 0, and how long after the key
# it took (the line `make measure` reads).
report_end() { echo "$1 ended the game with status 0 after $took ms"; }

# The marksman. The shooters cannot steer and, without up or down shots,
# keep speed 2 for the whole round, so a look at both heights tells where
# each will be any number of steps ahead. The game is held (SIGSTOP) while
# its window is looked at and the key is sent, so the shot leaves within
# a step of the picture whatever the load of the machine; between looks
# it runs on.
#
# Sets h1 h2 (the heights: the row above the legs, blue for player 1 at
# x 33, pink for player 2 at x 290) and a1 a2 (actions left: yellow squares
# of the gauges) from the last grab; -1 for a shooter not found.
read_shooters() {
    local out
    out=$(awk '
        function near(v, w) { return v >= w - 24 && v <= w + 24 }
        function is(x, r, g, b) { return near($(x * 3 + 1), r) && near($(x * 3 + 2), g) && near($(x * 3 + 3), b) }
        { y = NR - 1 }
        y >= 10 && y <= 162 && h1 == "" && is(33, 85, 85, 255) { h1 = y - 1 }
        y >= 10 && y <= 162 && h2 == "" && is(290, 255, 85, 85) { h2 = y - 1 }
        y == 172 { a1 = is(21, 255, 255, 85) + is(27, 255, 255, 85); a2 = is(281, 255, 255, 85) + is(287, 255, 255, 85) }
        END { print (h1 == "" ? -1 : h1), (h2 == "" ? -1 : h2), a1 + 0, a2 + 0 }' "$work/screen.rows")
    read -r h1 h2 a1 a2 <<<"$out"
}

# For heights and directions (1 down, -1 up) h1 d1 h2 d2 and actions a1 a2,
# prints "STEPS PLAYER": the first number of steps from now after which a
# FIRE key of PLAYER hits (and does so also one and two steps later, for a
# picture a step old and a key read a step late), or "STEPS 0" for none in
# a whole bounce. With want=miss: "0 0" when neither player's FIRE now, nor
# up to three steps later, hits, otherwise "1 0".
foresee() {
    awk -v h1="$1" -v d1="$2" -v h2="$3" -v d2="$4" -v a1="$5" -v a2="$6" -v want="$7" '
        # A shooter moves 2 a step, turns up at 150 or more and back down
        # at the top, where it restarts at 20.
        function ahead(h, d, n,    i) {
            for (i = 0; i < n; i++) {
                h += 2 * d
                if (h >= 150) d = -1
                if (h <= 19) { h = 20; d = 1 }
            }
            return h
        }
        # A shot flies 4 a step at the height it was fired from: one of
        # player 1 is tested against player 2 62 and 63 steps on, one of
        # player 2 against player 1 62 steps on; it hits from 5 above the
        # height to 7 below.
        function hits(p, o,    y, t, j) {
            if (p == 1) {
                y = ahead(h1, d1, o)
                for (j = 62; j <= 63; j++) { t = ahead(h2, d2, o + j); if (t - 6 < y && y < t + 8) return 1 }
                return 0
            }
            y = ahead(h2, d2, o); t = ahead(h1, d1, o + 62)
            return t - 6 < y && y < t + 8
        }
        BEGIN {
            if (want == "miss") {
                for (o = 0; o <= 3; o++) if (hits(1, o) || hits(2, o)) { print 1, 0; exit }
                print 0, 0; exit
            }
            for (o = 0; o <= 140; o++)
                for (p = 1; p <= 2; p++)
                    if ((p == 1 ? a1 : a2) > 0 && hits(p, o) && hits(p, o + 1) && hits(p, o + 2)) { print o, p; exit }
            print 141, 0
        }'
}

# Plays the round in the window: WANT hit fires the first shot of PLAYER
# (1 or 2) that will hit, WANT miss fires both players' shots at a moment
# when neither can hit. Directions come from two looks close together; near
# a turn they are not trusted.
take_aim() {
    local want=$1 player=${2:-0}
    local deadline=$(($(now_ms) + 60000))
    local d1=0 d2=0 p1=-1 p2=-1 last=0 now steps who
    while (($(now_ms) < deadline)); do
        kill -STOP "$game_pid" 2>/dev/null || fail "the game ended during the round"
        now=$(now_ms)
        if ! grab "$work/screen.rows"; then
            kill -CONT "$game_pid"
            sleep 0.05
            continue
        fi
        read_shooters
        # Looks more than a few steps apart say nothing of the direction.
        if ((now - last > 250)); then d1=0 d2=0 p1=-1 p2=-1; fi
        ((p1 >= 0 && h1 > p1)) && d1=1
        ((p1 >= 0 && h1 < p1)) && d1=-1
        ((p2 >= 0 && h2 > p2)) && d2=1
        ((p2 >= 0 && h2 < p2)) && d2=-1
        p1=$h1 p2=$h2
        if ((h1 < 0 || h2 < 0 || d1 == 0 || d2 == 0 || h1 <= 23 || h2 <= 23 || h1 >= 147 || h2 >= 147)); then
            kill -CONT "$game_pid"
            last=$(now_ms)
            sleep 0.02
            continue
        fi
        ((player == 2)) && a1=0
        ((player == 1)) && a2=0
        read -r steps who <<<"$(foresee "$h1" "$d1" "$h2" "$d2" "$a1" "$a2" "$want")"
        if ((steps == 0)); then
            if [[ $want == miss ]]; then
                xdotool key --delay 0 d Left || fail "xdotool could not send the shots"
            else
                xdotool key --delay 0 "$([[ $who == 1 ]] && echo d || echo Left)" || fail "xdotool could not fire"
            fi
            kill -CONT "$game_pid"
            return 0
        fi
        kill -CONT "$game_pid"
        last=$(now_ms)
        # Runs on to a few steps before the moment, never past it: the game
        # makes about 30 steps a second, this counts 45.
        if ((steps > 4)); then
            sleep "$(awk -v s="$steps" 'BEGIN { printf "%.3f", (s - 3) / 45 }')"
            d1=0 d2=0 p1=-1 p2=-1
        else
            sleep 0.01
        fi
    done
    fail "no moment to fire ($want) within 60 s (heights $h1 $h2, actions $a1 $a2)"
}

# What each screen shows, box by box, in a grab of the 320x200 screen (text
# row R and column C of it are y 8R-8 to 8R-1 and x 8C-8 to 8C-1; the title's
# 640x480 rows are 6.7 grab rows high, its columns 4 pixels wide). The
# thresholds leave room for the smoothing of the window.

# The title: the controls and rules in yellow, the name in white on row 2,
# "KILL OTHER PLAYER!!!" in red on row 27.
is_title() {
    boxes "yellow 0 0 319 199; white 116 7 172 12; red 0 174 80 179"
    ((counts[0] >= 600 && counts[1] >= 40 && counts[2] >= 40))
}

# The menu: its options in red on rows 10 and 12, the marker in yellow at
# column 12 of row 10 or 12 (menu_row says which), the name in white above.
is_menu() {
    boxes "red 112 72 263 95; white 0 0 319 15; yellow 88 72 95 79; yellow 88 88 95 95"
    menu_row=0
    ((counts[2] >= 6 && counts[3] == 0)) && menu_row=10
    ((counts[3] >= 6 && counts[2] == 0)) && menu_row=12
    ((counts[0] >= 150 && counts[1] >= 100 && menu_row > 0))
}
is_menu_on_match() { is_menu && ((menu_row == 12)); }
is_menu_on_tournament() { is_menu && ((menu_row == 10)); }

# The arena's white frame: its top row and both side walls.
frame_stands() {
    boxes "white 5 5 315 5; white 5 6 5 160; white 315 6 315 160"
    ((counts[0] >= 280 && counts[1] >= 140 && counts[2] >= 140))
}

# The round card of a match: "ROUND:" on row 10 and " Push Enter" on row
# 11, no "Opponent:" on row 7.
is_match_card() {
    frame_stands || return 1
    boxes "white 112 72 159 79; white 112 80 191 87; white 104 48 191 55"
    ((counts[0] >= 30 && counts[1] >= 30 && counts[2] <= 3))
}

# The round card of a tournament: "Opponent:" on row 7 as well.
is_tournament_card() {
    frame_stands || return 1
    boxes "white 112 72 159 79; white 112 80 191 87; white 104 48 191 55"
    ((counts[0] >= 30 && counts[1] >= 30 && counts[2] >= 30))
}

# A round: the frame, and both players' action gauges in yellow; the card
# wiped.
is_round() {
    frame_stands || return 1
    boxes "yellow 20 170 29 175; yellow 280 170 289 175; white 112 72 191 87"
    ((counts[0] >= 20 && counts[1] >= 20 && counts[2] <= 3))
}

# Shots in flight: their yellow rings between the shooters.
shots_fly() {
    is_round || return 1
    boxes "yellow 45 10 270 150"
    ((counts[0] >= 6))
}

# A match won: the winner's line on row 10 from column 10 over the arena
# (the card's "ROUND:" starts at column 15) and no " Push Enter"; winner
# says whose, by the stem of the T of "TWO" (x 131 and 132, rows 74 to 77),
# where the O of "ONE" is open.
is_match_end() {
    frame_stands || return 1
    boxes "white 72 72 199 79; white 72 72 111 79; white 112 80 191 87; white 131 74 132 77"
    winner=0
    ((counts[3] == 0)) && winner=1
    ((counts[3] >= 6)) && winner=2
    ((counts[0] >= 150 && counts[1] >= 60 && counts[2] <= 3 && winner > 0))
}

# "Play Again? y/n" on row 12 from column 13.
is_play_again() {
    boxes "white 96 88 215 95; yellow 96 88 215 95"
    ((counts[0] + counts[1] >= 80))
}

# The tournament won: the red rays burst on the right.
is_rays() {
    boxes "red 240 0 319 199"
    ((counts[0] >= 150))
}

# The fan of player 1's figures under way, over the left of the arena
# (above and below the message of row 10, which comes first).
is_fan() {
    is_rays || return 1
    boxes "lit 45 10 235 71; lit 45 80 235 150"
    ((counts[0] + counts[1] >= 200))
}

# The tournament won, all drawn: the message turned yellow on row 10.
is_tournament_won() {
    is_fan || return 1
    boxes "yellow 72 72 271 79; white 72 72 271 79"
    ((counts[0] >= 150 && counts[1] <= 10))
}

# The credits: the heading in light blue on row 1, the names in white
# (rows 3 to 8), the special thanks in light green (rows 12 and 13) and
# the nine lines of thanks in yellow from row 15.
is_credits() {
    boxes "blue 0 0 319 7; white 0 16 319 63; lime 0 88 319 103; yellow 0 112 319 191; lit 0 64 319 87"
    ((counts[0] >= 20 && counts[1] >= 100 && counts[2] >= 60 && counts[3] >= 200 && counts[4] == 0))
}
