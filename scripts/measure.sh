#!/usr/bin/env bash
# The game's figures that no test holds it to, in one table: each the median
# of RUNS runs, with every run's value beside it.
#
#   scripts/measure.sh [BUILD_DIR] [RUNS]      (make measure: build, 5)
#
# A figure is one row: its name, its unit and a command that prints one
# number a run (nothing when the run failed: the row then counts the
# failures, and the command's last line of stderr is shown). A further
# figure (a CPU share, a latency, a size) is a further `row` line below.
# The runs go one after another, never side by side, and each row says the
# machine's load when it started: figures from a busy machine are not
# comparable with those from an idle one.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build=${1:-build}
runs=${2:-5}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "measure.sh: RUNS must be a positive whole number, not \"$runs\"" >&2; exit 2; }
game="$build/spronglehopper"
[[ -x $game ]] || { echo "measure.sh: no game at $game: build it first (make build)" >&2; exit 2; }
window_tests="$here/../tests/presentation/sdl"
err=$(mktemp) || exit 1
trap 'rm -f "$err"' EXIT

# The milliseconds from the key to the end of the game, as a window test
# prints them ("... after N ms"), run in measurement mode: the test then
# takes the key's time with care (see end_with_key in window_harness.sh).
# Nothing when the test failed.
window_end_ms() {
    local script=$1 out
    shift
    out=$(SHOOTZ_MEASURE=1 bash "$window_tests/$script" "$@" "$game" 2>"$err") || return 0
    sed -n 's/.* after \([0-9][0-9]*\) ms$/\1/p' <<<"$out" | tail -n 1
}

# The median of the numbers given (the mean of the middle two for an even
# count).
median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "-"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%g\n", m }'
}

format='%-44s %-5s %8s  %-6s  %s\n'
printf 'Figures of %s, median of %d runs each\n\n' "$game" "$runs"
printf "$format" figure unit median load runs
# NAME UNIT COMMAND...: runs COMMAND RUNS times and prints the row.
row() {
    local name=$1 unit=$2 values=() shown=() failed=0 value load
    shift 2
    read -r load _ </proc/loadavg
    for ((i = 0; i < runs; i++)); do
        value=$("$@")
        if [[ $value =~ ^-?[0-9]+([.][0-9]+)?$ ]]; then
            values+=("$value")
            shown+=("$value")
        else
            failed=$((failed + 1))
            shown+=("-")
            echo "measure.sh: $name, run $((i + 1)) failed: $(tail -n 1 "$err" 2>/dev/null)" >&2
        fi
    done
    printf "$format" "$name" "$unit" "$(median "${values[@]}")" "$load" \
        "${shown[*]}$( ((failed)) && echo " ($failed failed)")"
}

for screen in title menu card round rays fan credits; do
    row "closing the window on the $screen" ms window_end_ms game_close_test.sh "$screen"
done
row "Esc in a round" ms window_end_ms game_window_test.sh window
row "Esc in a round after resizes and fullscreen" ms window_end_ms game_window_test.sh resize
row "the last Enter, at the credits" ms window_end_ms game_cycle_test.sh window-manager

# The runner's video of the test scripts' tournament won, at 1280x960 and 30
# frames a second: the seconds it takes, or its size in MB (the same on
# every run). Nothing when the runner failed.
video_figure() {
    local what=$1 extension=$2 work start value=""
    work=$(mktemp -d) || return 0
    start=$(date +%s.%N)
    if "$build/spronglehopper-headless" --clock 43200 --out "$work" --video "$work/tournament.$extension" \
        "$here/../tests/data/scripts/tournament_won.txt" >/dev/null 2>"$err"; then
        if [[ $what == seconds ]]; then
            value=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
        else
            value=$(awk -v b="$(stat -c %s "$work/tournament.$extension")" 'BEGIN { printf "%.2f", b / 1e6 }')
        fi
    fi
    rm -rf "$work"
    echo "$value"
}

for extension in webm mp4; do
    row "the tournament won's video as .$extension" s video_figure seconds "$extension"
    row "the tournament won's video as .$extension: size" MB video_figure size "$extension"
done
