#!/usr/bin/env bash
# Makes the README's pictures: runs every script in docs/scripts/ through the
# headless game runner and writes each snapshot to docs/pictures/, the
# 320x200 screens enlarged to the 4:3 shape they have in the window
# (nearest neighbour, x2 across and x2.4 down). Each script in
# docs/scripts/animated/, NAME.txt, makes an animated GIF of the same size,
# NAME.gif, with the runner's --video: it looks on at the recorded game
# docs/replays/NAME.replay, and its `video on` and `video off` pick the part
# of the game shown.
#
#   scripts/make_pictures.sh [RUNNER]     (default build/spronglehopper-headless)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runner="${1:-$root/build/spronglehopper-headless}"
# Noon: a fixed time of day seeds the same random sequence on every run.
clock=43200

[[ -x "$runner" ]] || { echo "no runner at $runner: run make build first" >&2; exit 1; }
command -v convert >/dev/null || { echo "convert (ImageMagick) is missing: run scripts/setup.sh" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs/pictures"

for script in "$root"/docs/scripts/*.txt; do
  name="$(basename "$script" .txt)"
  out="$work/$name"
  if ! "$runner" --clock "$clock" --out "$out" "$script" >"$work/$name.log" 2>&1; then
    echo "$script failed:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
  for shot in "$out"/*.png; do
    # -strip leaves out the dates, so an unchanged picture gives the same
    # file; PNG8 keeps the few colours of the screen in a small palette.
    convert "$shot" -filter point -resize '640x480!' -strip "PNG8:$root/docs/pictures/$(basename "$shot")"
    echo "docs/pictures/$(basename "$shot")"
  done
done

for script in "$root"/docs/scripts/animated/*.txt; do
  name="$(basename "$script" .txt)"
  if ! "$runner" --replay "$root/docs/replays/$name.replay" --out "$work/$name" \
      --video "$root/docs/pictures/$name.gif" --video-size 640x480 "$script" >"$work/$name.log" 2>&1; then
    echo "$script failed:" >&2
    cat "$work/$name.log" >&2
    exit 1
  fi
  echo "docs/pictures/$name.gif"
done
