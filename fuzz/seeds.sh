#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets into OUT/<target>/, taken from
# the game's own strings so that they follow the sources: the sprite and
# scenery strings, the tunes, the runners' example scripts. The hand-made
# seeds beside this script (corpus/<target>/) are used as well; those of
# the replays are games recorded by the window and the runner.
#
#   fuzz/seeds.sh OUT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
mkdir -p "$out"/{turtle,music,read_line,script,player_files,replay,net_message}

# Every string literal of the given files, one a line.
literals() { grep -hv '#include' "$@" | grep -o '"[^"]*"' | sed 's/^"//; s/"$//'; }

n=0
while IFS= read -r sprite; do
  n=$((n + 1))
  printf '%s' "$sprite" >"$out/turtle/game-$n"
  # The tournament win's spin: "S=TA=" before the sprite, drawn from (100, 82)
  # twice with both references 7 (words 14, 14: halves), then at scale 255.
  printf '%s\0\003\144\000\122\000\017\016\000\016\000' "$sprite" >"$out/turtle/spin-$n"
  printf '%s\0\001\144\000\122\000\017\376\001\376\001' "$sprite" >"$out/turtle/spin-large-$n"
done < <(literals "$root/src/play/sprites.cpp" "$root/src/play/scenery.cpp")

n=0
tunes=()
while IFS= read -r tune; do
  n=$((n + 1))
  tunes+=("$tune")
  printf '%s' "$tune" >"$out/music/game-$n"
done < <(grep -hE '(Tune|Chime|Chord)\s*=\s*"' "$root"/src/flow/*.h | grep -o '"[^"]*"' | sed 's/^"//; s/"$//')
# The tunes one after another, each leaving its settings to the next.
printf '%s\0' "${tunes[@]}" >"$out/music/all-in-turn"

# Typed numbers (settings: a number line at row 1, column 1) and text lines.
n=0
for line in "12" "-3" "1e4" "" "abc" "32767" "-32768" "40000" " 7 " "+5" "2.5" "1d2" ".5" "1e-400" \
            "1e99999" "0x10" "inf" "1,2" "3\b4" "y" "n"; do
  n=$((n + 1))
  printf '%b\0\000\000\000\017' "$line" >"$out/read_line/number-$n"
  printf '%b\0\001\000\000\017' "$line" >"$out/read_line/text-$n"
done

# The runners' scripts kept with the tests and the README's pictures.
for script in "$root"/tests/data/golden/*.ops "$root"/tests/data/scripts/* "$root"/docs/scripts/*; do
  [[ -f "$script" ]] && cp "$script" "$out/script/$(basename "$script")"
done
# One packet of each message of an online game, as the games send them (the
# worked examples of tests/presentation/host/net/net_message_test.cpp).
printf '\001\001\000\000\000\001\000\005\061\056\060\056\060\000\000' >"$out/net_message/hello"
printf '\001\001\000\000\000\001\000\005\061\056\060\056\060\170\000' >"$out/net_message/hello-delay"
printf '\002\001\000\000\000\025\315\133\007\000\000\000\000' >"$out/net_message/probe"
printf '\003\001\000\000\000\025\315\133\007\000\000\000\000' >"$out/net_message/probe-reply"
printf '\004\001\000\000\000\001\000\005\061\056\060\056\060\000\000\000\000\020\030\345\100\024\000' >"$out/net_message/start"
printf '\005\001\000\000\000\002\000\005\061\056\061\056\060' >"$out/net_message/refusal"
printf '\006\001\000\000\000\001\000\000\000\000\002\000\055\061\001\000\000\000\000\001\144\000\132\142\002\000\000\000\000\002\000\110' >"$out/net_message/keys"
printf '\006\007\000\000\000\002\011\000\000\000\001\000\057\150\131\000\000\000\000\001\015' >"$out/net_message/keys-guest"
printf '\007\001\000\000\000\000\121\045\002\000\000\000\000\002\000\000\000\001\000\000\000\001\000\000\000\001\000\055\061\001\000\000\000\000\001\144' >"$out/net_message/mark"
printf '\010\001\000\000\000\001\000\000\000\002\000\000\000\240\017\000\000\000\000\000\000\357\315\253\211\147\105\043\001' >"$out/net_message/digest"
printf '\011\001\000\000\000\002\000\004\153\364\024\000\000\000' >"$out/net_message/bye"
# The player's files as the README shows them, good lines and bad.
printf '%s\n' "Q = player1 up" "A = Player1   Down" "Space = player1 fire   # the thumb" "= = t" \
    "Nonsense = player1 up" "Q = player2 fire" "F9 = m" >"$out/player_files/keys"
printf '%s\n' "window-size = 1280x960" "fullscreen = no" "volume = 100" "pause-on-focus-loss = yes" \
    "volume = 140" "window-size 800x600" "colour = blue" >"$out/player_files/settings"
exit 0
