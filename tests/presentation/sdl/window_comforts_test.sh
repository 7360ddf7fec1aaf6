#!/usr/bin/env bash
# The window's own keys and files, played in the real window on a virtual X
# display (Xvfb), keys sent with xdotool.
#
#   window_comforts_test.sh MODE GAME
#
#   pause        in a round, Pause dims the picture with PAUSED over it and
#                holds the game: the picture stays the same for 2 s, and
#                keys pressed meanwhile (FIRE, Esc) are dropped; F9 lets the
#                round go on, undimmed, where it stood
#   focus        under a window manager, another window taking the focus in
#                a round pauses it, and it stays paused once the focus is
#                back, until the pause key
#   focus-off    with pause-on-focus-loss = no in settings.conf the round
#                plays on without the focus
#   screenshot   F12 at the title writes 640x480 and 1280x960 PNGs to the
#                pictures folder, in a round (without a pictures folder) a
#                320x200 and a 1280x960 one to the state folder, and the
#                title says where, then comes back to the game's name
#   keys         a keys.conf with good and bad lines: one line on stderr for
#                each bad one, --keys lists the keys in use, and in a round
#                the file's keys play (Q fires, X goes back to the title)
#                while the own keys they replace do nothing
#   settings     settings.conf's size and volume are taken at start (a bad
#                line said in one line), F8 raises the volume (the title
#                says so for a moment) and the file keeps it and a new size;
#                a size too large for the desktop is fitted
set -uo pipefail

mode=${1:?mode}
game=${2:?game binary}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

# The other window of the focus tests goes with the test (the harness's
# clean-up is its own shell's alone).
other_pid=""
finish() {
    [[ $BASHPID == "$harness_pid" ]] || return 0
    [[ -n $other_pid ]] && kill "$other_pid" 2>/dev/null
    cleanup
}
trap finish EXIT

game_files="$XDG_CONFIG_HOME/spronglehopper"

# Pixels of the last grab within 24 of R G B in the box X0 Y0 X1 Y1.
pixels_near() {
    awk -v r="$1" -v g="$2" -v b="$3" -v x0="$4" -v y0="$5" -v x1="$6" -v y1="$7" '
        function near(v, w) { return v >= w - 24 && v <= w + 24 }
        { y = NR - 1 }
        y >= y0 && y <= y1 {
            for (x = x0; x <= x1; x++)
                if (near($(x * 3 + 1), r) && near($(x * 3 + 2), g) && near($(x * 3 + 3), b)) n++
        }
        END { print n + 0 }' "$work/screen.rows"
}

# The paused picture of a round: the arena's white frame at half its
# brightness, none of it white, and the white letters of PAUSED in the
# middle of the screen (rows 80 to 100).
is_paused_round() {
    local grey white words
    grey=$(pixels_near 127 127 127 5 5 315 5)
    white=$(pixels_near 255 255 255 5 5 315 5)
    words=$(pixels_near 255 255 255 100 80 220 100)
    ((grey >= 280 && white == 0 && words >= 150))
}

# A round undimmed: the frame white again, no words.
is_round_undimmed() {
    is_round || return 1
    (($(pixels_near 255 255 255 100 80 220 100) == 0))
}

# A shot in flight (its yellow ring between the shooters) in the arena.
shot_flies() {
    frame_stands || return 1
    (($(pixels_near 255 255 85 45 10 270 150) >= 6))
}

# The round has moved on from heights $1 $2: either shooter elsewhere.
moved_from() {
    read_shooters
    ((h1 >= 0 && h2 >= 0 && (h1 != $1 || h2 != $2)))
}

# Into the first round of a two-player match, with the focus.
play_to_a_match() {
    take_focus
    await_screen "title" 20 is_title
    press Return
    await_screen "menu" 15 is_menu
    press Down p
    await_screen "round card" 15 is_match_card
    press Return
    await_screen "round" 15 is_round
}

# The window's title is exactly TEXT (or matches the pattern with ~) within
# SECONDS.
await_title() {
    local want=$1 seconds=$2 title=""
    local deadline=$(($(now_ms) + seconds * 1000))
    while (($(now_ms) < deadline)); do
        title=$(xdotool getwindowname "$window" 2>/dev/null)
        if [[ $want == "~"* ]]; then
            [[ $title =~ ${want#\~} ]] && return 0
        else
            [[ $title == "$want" ]] && return 0
        fi
        sleep 0.05
    done
    fail "the title is \"$title\", not ${want} within $seconds s"
}

# FILE (a regular expression) appears in FOLDER within 10 s; sets `found`.
await_file() {
    local folder=$1 pattern=$2
    local deadline=$(($(now_ms) + 10000))
    while (($(now_ms) < deadline)); do
        found=$(ls "$folder" 2>/dev/null | grep -E "$pattern" | head -n 1)
        [[ -n $found ]] && return 0
        sleep 0.05
    done
    fail "no file matching $pattern in $folder within 10 s (there: $(ls "$folder" 2>&1 | tr '\n' ' '))"
}

# The size of a PNG, as WIDTHxHEIGHT.
png_size() { identify -format '%wx%h' "$1"; }

# The window's inside as WIDTHxHEIGHT.
window_size() { xwininfo -id "$window" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w "x" h }'; }

# FILE holds a line exactly LINE within SECONDS.
await_line() {
    local file=$1 line=$2 seconds=$3
    local deadline=$(($(now_ms) + seconds * 1000))
    while (($(now_ms) < deadline)); do
        grep -qxF "$line" "$file" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "$file does not say \"$line\" within $seconds s: $(cat "$file" 2>&1)"
}

# Ends the game with SIGTERM, as a desktop's log-out does: status 0.
end_game() {
    kill -TERM "$game_pid"
    await_exit SIGTERM
    ((status == 0)) || fail "SIGTERM ended the game with status $status"
}

# Waits until player 1 is going down in the upper part of the arena, far
# from the top, where its actions come back; the game is then stopped
# (SIGSTOP) until the caller sends SIGCONT.
stop_with_player_one_going_down() {
    local deadline=$(($(now_ms) + 30000)) last=-1
    while (($(now_ms) < deadline)); do
        grab "$work/screen.rows" || continue
        read_shooters
        if ((last >= 0 && h1 > last && h1 < 110 && a1 == 2)); then
            kill -STOP "$game_pid"
            grab "$work/screen.rows"
            read_shooters
            ((h1 < 120 && a1 == 2)) && return 0
            kill -CONT "$game_pid"
        fi
        last=$h1
        sleep 0.03
    done
    fail "player 1 did not go down with both actions within 30 s (height $h1, actions $a1)"
}

case $mode in
    pause)
        start_display
        start_game "$game" "${SoundToNowhere[@]}"
        play_to_a_match
        press Pause
        await_screen "the paused picture" 10 is_paused_round
        cp "$work/screen.rows" "$work/paused.rows"
        sleep 2
        grab "$work/screen.rows" || fail "no grab of the paused window"
        cmp -s "$work/paused.rows" "$work/screen.rows" || fail "the paused picture changed within 2 s"
        echo "paused: the picture dimmed with PAUSED, unchanged after 2 s"
        # Pressed while held: dropped, not kept for later.
        press d Escape Left
        press F9
        await_screen "the round again" 10 is_round_undimmed
        read_shooters
        from1=$h1 from2=$h2
        ((a1 == 2 && a2 == 2)) || fail "a shot was fired by a key pressed during the pause (actions $a1 $a2)"
        await_screen "the round moving on" 10 "moved_from $from1 $from2"
        read_shooters
        ((a1 == 2 && a2 == 2)) || fail "a shot was fired by a key pressed during the pause (actions $a1 $a2)"
        game_runs || fail "the Esc pressed during the pause ended the game"
        echo "F9: the round goes on undimmed from heights $from1 $from2, the keys of the pause dropped"
        end_with_key Escape
        ((status == 0)) || fail "Esc ended the game with status $status"
        ;;
    focus | focus-off)
        start_display
        start_window_manager
        if [[ $mode == focus-off ]]; then
            mkdir -p "$game_files"
            printf 'pause-on-focus-loss = no\n' >"$game_files/settings.conf"
        fi
        start_game "$game" "${SoundToNowhere[@]}"
        play_to_a_match
        # Another window, one that takes the keyboard, is activated.
        xmessage -geometry +0+0 "elsewhere" >/dev/null 2>&1 &
        other_pid=$!
        other=$(timeout 10 xdotool search --sync --class Xmessage 2>/dev/null | head -n 1)
        [[ -n $other ]] || fail "the other window did not appear within 10 s"
        for _ in $(seq 50); do
            timeout 2 xdotool windowactivate --sync "$other" >/dev/null 2>&1
            [[ $(xdotool getactivewindow 2>/dev/null) == "$other" ]] && break
            sleep 0.1
        done
        [[ $(xdotool getactivewindow 2>/dev/null) == "$other" ]] || fail "the other window did not take the focus"
        if [[ $mode == focus-off ]]; then
            grab "$work/screen.rows" && read_shooters
            await_screen "the round playing on without the focus" 10 "moved_from $h1 $h2"
            is_round_undimmed || fail "the round was dimmed without the focus"
            echo "without the focus the round plays on"
            end_game
        else
            await_screen "the round paused by the focus loss" 10 is_paused_round
            cp "$work/screen.rows" "$work/paused.rows"
            echo "the focus lost: paused"
            take_focus
            # A look for what must not happen: the round going on by itself.
            sleep 0.5
            grab "$work/screen.rows"
            cmp -s "$work/paused.rows" "$work/screen.rows" || fail "the round went on when the focus came back"
            press Pause
            await_screen "the round again" 10 is_round_undimmed
            echo "the focus back: still paused until Pause"
            end_with_key Escape
            ((status == 0)) || fail "Esc ended the game with status $status"
        fi
        ;;
    screenshot)
        start_display
        start_game "$game" "${SoundToNowhere[@]}"
        take_focus
        await_screen "title" 20 is_title
        press F12
        folder="$XDG_PICTURES_DIR/spronglehopper"
        await_file "$folder" '^spronglehopper-[0-9]{8}-[0-9]{6}-1280x960\.png$'
        wide=$found
        native=${wide%-1280x960.png}.png
        [[ -f $folder/$native ]] || fail "no $native beside $wide"
        [[ $(png_size "$folder/$native") == 640x480 ]] || fail "$native is $(png_size "$folder/$native"), not 640x480"
        [[ $(png_size "$folder/$wide") == 1280x960 ]] || fail "$wide is $(png_size "$folder/$wide"), not 1280x960"
        await_title "~^Spronglehopper Shootz - screenshot $native .* saved in $folder$" 5
        await_title "Spronglehopper Shootz" 10
        echo "F12 at the title: $native and $wide in $folder; the title said so and came back"
        end_game
        # No pictures folder: the state folder. In a round: 320x200.
        start_game "$game" -u XDG_PICTURES_DIR "${SoundToNowhere[@]}"
        play_to_a_match
        press F12
        folder="$XDG_STATE_HOME/spronglehopper"
        await_file "$folder" '^spronglehopper-[0-9]{8}-[0-9]{6}(-[0-9]+)?-1280x960\.png$'
        native=${found%-1280x960.png}.png
        [[ $(png_size "$folder/$native") == 320x200 ]] || fail "$native is $(png_size "$folder/$native"), not 320x200"
        # It is the round: its frame in the picture at its own size.
        convert "$folder/$native" -depth 8 rgb:- | od -An -v -tu1 -w960 >"$work/screen.rows"
        is_round || fail "the 320x200 screenshot does not show the round"
        echo "F12 in a round without a pictures folder: $native (320x200) and $found in $folder"
        end_game
        ;;
    keys)
        mkdir -p "$game_files"
        keys="$game_files/keys.conf"
        printf '%s\n' "# player 1 fires with Q, X goes back to the title" "Q = player1 fire" "X = k" \
            "Nonsense = player1 up" "F9 = m" "Q = player2 up" "Space = player9 fire" >"$keys"
        want_err=$(printf '%s\n' \
            "Spronglehopper Shootz: $keys:4: no key is named \"Nonsense\": \"Nonsense = player1 up\" (left out)" \
            "Spronglehopper Shootz: $keys:5: F9 is the window's own key (the pause): \"F9 = m\" (left out)" \
            "Spronglehopper Shootz: $keys:6: Q plays player1 fire already: \"Q = player2 up\" (left out)" \
            "Spronglehopper Shootz: $keys:7: no such action (player1 up, player1 down, player1 fire, player2 up, player2 down, player2 fire, k, b, t, y, m): \"Space = player9 fire\" (left out)")
        "$game" --keys >"$work/keys.out" 2>"$work/keys.err" || fail "--keys ended with status $?"
        [[ $(cat "$work/keys.err") == "$want_err" ]] || fail "--keys said on stderr: $(cat "$work/keys.err")"
        grep -qxF "  player 1 FIRE         Q" "$work/keys.out" || fail "--keys: $(cat "$work/keys.out")"
        grep -qxF "  k  back to the title  X" "$work/keys.out" || fail "--keys: $(cat "$work/keys.out")"
        grep -qxF "  player 1 UP           W" "$work/keys.out" || fail "--keys: $(cat "$work/keys.out")"
        echo "--keys: Q fires, X goes back to the title, four bad lines said"
        start_display
        start_game "$game" "${SoundToNowhere[@]}"
        play_to_a_match
        [[ $(cat "$work/game.err") == "$want_err" ]] || fail "the game said on stderr: $(cat "$work/game.err")"
        # d, FIRE's own key, does nothing now; Q fires: one action spent.
        stop_with_player_one_going_down
        kill -CONT "$game_pid"
        press d q
        await_screen "player 1's shot" 10 shot_flies
        read_shooters
        ((a1 == 1)) || fail "player 1 has $a1 actions left after d and Q, not 1"
        echo "in a round: Q fired, d did not"
        # k does nothing; X goes back to the title.
        press k
        grab "$work/screen.rows" && read_shooters
        await_screen "the round going on after k" 10 "moved_from $h1 $h2"
        press x
        await_screen "the title after X" 15 is_title
        echo "k did nothing, X went back to the title"
        end_game
        ;;
    settings)
        mkdir -p "$game_files"
        printf '%s\n' "window-size = 800x600" "volume = 40" "colour = blue" >"$game_files/settings.conf"
        start_display
        start_game "$game" "${SoundToNowhere[@]}"
        [[ $(window_size) == 800x600 ]] || fail "the window opened at $(window_size), not the 800x600 remembered"
        await_screen "title" 20 is_title
        grep -qx "Spronglehopper Shootz: $game_files/settings.conf:3: no such setting .*: \"colour = blue\" (left out)" \
            "$work/game.err" && (($(wc -l <"$work/game.err") == 1)) || fail "stderr: $(cat "$work/game.err")"
        take_focus
        press F8
        await_title "Spronglehopper Shootz - volume 50%" 5
        await_title "Spronglehopper Shootz" 10
        await_line "$game_files/settings.conf" "volume = 50" 10
        xdotool windowsize "$window" 1000 700 || fail "xdotool could not resize the window"
        await_line "$game_files/settings.conf" "window-size = 1000x700" 10
        echo "800x600 and 40% taken; F8 made 50%, the title said so and came back; both kept"
        end_game
        grep -qx "volume = 50" "$game_files/settings.conf" || fail "settings.conf: $(cat "$game_files/settings.conf")"
        # Too large for the 1600x1200 desktop: fitted, its 3:2 shape kept.
        printf '%s\n' "window-size = 3000x2000" >"$game_files/settings.conf"
        start_game "$game" "${SoundToNowhere[@]}"
        [[ $(window_size) == 1600x1066 ]] || fail "3000x2000 opened at $(window_size), not fitted to 1600x1066"
        echo "3000x2000 fitted to the desktop: 1600x1066"
        end_game
        ;;
    *) fail "unknown mode $mode" ;;
esac
