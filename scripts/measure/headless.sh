#!/usr/bin/env bash
# One run of a round in the headless runner: prints {"ratio": game time /
# real time} from its `measure` lines (headless_round.txt).
#
#   headless.sh RUNNER
set -euo pipefail
runner=${1:?headless runner}
here="$(cd "$(dirname "$0")" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$runner" --no-sound-log --out "$out" "$here/headless_round.txt" | awk '
    /^measure / {
        for (i = 3; i <= NF; i++) { split($i, kv, "="); v[$2 "," kv[1]] = kv[2] }
    }
    END {
        game = v["end,virtualMs"] - v["start,virtualMs"]
        real = v["end,realMs"] - v["start,realMs"]
        if (real <= 0) { print "{\"error\": \"no measure lines\"}"; exit 1 }
        printf "{\"ratio\": %.1f, \"gameMs\": %.1f, \"realMs\": %.3f}\n", game / real, game, real
    }'
