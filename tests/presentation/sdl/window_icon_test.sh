#!/usr/bin/env bash
# The game's window carries the icon: its _NET_WM_ICON, which desktops show
# in title bars and task switchers, is ICON_PNG pixel for pixel.
#
#   window_icon_test.sh GAME ICON_PNG
set -uo pipefail

game=${1:?game binary}
icon=${2:?icon picture}
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

start_display
start_game "$game" "${SoundToNowhere[@]}"
# The property as numbers: width, height, then one ARGB number a pixel.
obxprop --id "$window" _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON(CARDINAL) = //p' | tr -d ' ' | tr ',' '\n' \
    >"$work/window_icon" || fail "cannot read the window's properties"
[[ -s $work/window_icon ]] || fail "the window has no icon"
identify -format '%w\n%h\n' "$icon" >"$work/wanted_icon" || fail "cannot read $icon"
convert "$icon" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }' >>"$work/wanted_icon"
cmp -s "$work/window_icon" "$work/wanted_icon" ||
    fail "the window's icon ($(head -n 2 "$work/window_icon" | paste -sd x)) is not $icon ($(head -n 2 "$work/wanted_icon" | paste -sd x)): $(diff "$work/window_icon" "$work/wanted_icon" | grep -c '^<') numbers differ"
echo "the window's icon is $(head -n 2 "$work/window_icon" | paste -sd x), the picture of $icon"
