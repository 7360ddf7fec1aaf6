#!/usr/bin/env bash
# The game's figures that no test holds it to, in one table: each the median
# of RUNS runs, with every run's value beside it.
#
#   scripts/measure.sh [BUILD_DIR] [RUNS] [OLD_TREE]   (make measure: build, 5, OLD)
#
# A figure is one row: its name, its unit and a command that prints one
# number a run (nothing when the run failed: the row then counts the
# failures, and the command's last line of stderr is shown). A further
# figure (a CPU share, a latency, a size) is a further `row` line below.
# The runs go one after another, never side by side, and each row says the
# machine's load when it started: figures from a busy machine are not
# comparable with those from an idle one.
#
# With OLD_TREE (another clone of the game, an older commit, say) its game,
# runner and browser build are built the same way (in OLD_TREE/build-measure
# and OLD_TREE/build-web) and measured beside this tree's, turn about: the
# old figure and the new stand side by side in one run. This tree's browser
# build is build-web/ (make web).
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build=${1:-build}
runs=${2:-5}
old=${3:-}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "measure.sh: RUNS must be a positive whole number, not \"$runs\"" >&2; exit 2; }
[[ -x $build/spronglehopper ]] || { echo "measure.sh: no game at $build/spronglehopper: build it first (make build)" >&2; exit 2; }
window_tests="$here/../tests/presentation/sdl"
seconds=${MEASURE_SECONDS:-10}  # each CPU share is taken over this long
tones=${MEASURE_TONES:-9}       # key presses a window run times
work=$(mktemp -d) || exit 1
err="$work/stderr"
trap 'rm -rf "$work"' EXIT

# The sides measured, and what each runs: game, headless runner, browser site.
sides=(new)
declare -A games runners sites
games[new]="$build/spronglehopper"
runners[new]="$build/spronglehopper-headless"
sites[new]="$root/build-web/site"
if [[ -n $old ]]; then
    [[ -f $old/CMakeLists.txt ]] || { echo "measure.sh: $old is no clone of the game" >&2; exit 2; }
    old=$(cd "$old" && pwd)
    type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
    echo "building $old ($type, and its browser build)" >&2
    jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
    { cmake -S "$old" -B "$old/build-measure" -DCMAKE_BUILD_TYPE="${type:-Release}" &&
      cmake --build "$old/build-measure" -j "$jobs" --target spronglehopper spronglehopper-headless &&
      { [[ -f $old/build-web/CMakeCache.txt ]] ||
        NODE_PATH=/usr/share/nodejs emcmake cmake -S "$old" -B "$old/build-web" -DCMAKE_BUILD_TYPE=Release; } &&
      NODE_PATH=/usr/share/nodejs cmake --build "$old/build-web" -j "$jobs"; } > "$work/old-build.log" 2>&1 ||
        { tail -n 20 "$work/old-build.log" >&2; echo "measure.sh: $old does not build" >&2; exit 1; }
    sides=(old new)
    games[old]="$old/build-measure/spronglehopper"
    runners[old]="$old/build-measure/spronglehopper-headless"
    sites[old]="$old/build-web/site"
fi
# The side and run a command measures (set by `row`).
side=new
run=1
game=${games[new]}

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

# KEY of one JSON object that COMMAND... prints, taken once for each side
# and run and kept for the rows after (a list gives its median).
json_figure() {
    local kept=$1 key=$2
    shift 2
    local file="$work/$kept-$side-$run.json"
    [[ -f $file ]] || "$@" >"$file" 2>"$err"
    /usr/bin/python3 -c '
import json, statistics, sys
try:
    value = json.load(open(sys.argv[1])).get(sys.argv[2])
except ValueError:
    value = None
if isinstance(value, list):
    value = statistics.median(value) if value else None
if value is not None:
    print(f"{value:.2f}")' "$file" "$key"
}

# The window under Xvfb (measure/window.py): CPU at the title and in a
# round, wakeups, the first picture and the tone latency.
unbuffered="$work/unbuffered_writes.so"
window_figure() {
    [[ -f $unbuffered ]] || gcc -O2 -shared -fPIC -o "$unbuffered" "$here/measure/unbuffered_writes.c" -ldl
    json_figure window "$1" /usr/bin/python3 "$here/measure/window.py" "$game" "$seconds" "$tones" "$unbuffered"
}

# The page in headless Chromium (measure/page.js), with the browser test's
# puppeteer-core.
modules="$root/build-web/browser-test"
browser_modules() {
    if ! cmp -s "$root/tests/web/package-lock.json" "$modules/package-lock.json" || [[ ! -d $modules/node_modules ]]; then
        mkdir -p "$modules"
        cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
        (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >&2
    fi
}

page_figure() {
    browser_modules
    json_figure page "$1" env NODE_PATH="$modules/node_modules" node "$here/measure/page.js" "${sites[$side]}" "$seconds"
}

# Two figures together (page process + GPU process): FIGURE KEY KEY.
figure_sum() {
    local figure=$1 a b
    a=$("$figure" "$2") && b=$("$figure" "$3") && [[ -n $a && -n $b ]] || return 0
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f\n", a + b }'
}

# The bare page of measure/bare_page/ (no game) in the same browser: what
# showing as many pictures costs the browser itself.
bare_figure() {
    browser_modules
    json_figure bare "$1" env NODE_PATH="$modules/node_modules" node "$here/measure/bare_page.js" "$seconds"
}

headless_ratio() { json_figure headless ratio "$here/measure/headless.sh" "${runners[$side]}"; }

# A file of the browser build in KB, as served or gzipped (-9).
site_kb() {
    local file="${sites[$side]}/$1"
    [[ -f $file ]] || return 0
    if [[ ${2:-} == gzipped ]]; then
        gzip -9c "$file" | wc -c | awk '{ printf "%.1f\n", $1 / 1000 }'
    else
        stat -c %s "$file" | awk '{ printf "%.1f\n", $1 / 1000 }'
    fi
}

# The median of the numbers given (the mean of the middle two for an even
# count).
median() {
    (($#)) || { echo "-"; return; }
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%g\n", m }'
}

if [[ -n $old ]]; then
    format='%-52s %-5s %8s %8s  %-6s  %s\n'
    printf 'Figures of %s (new) beside %s (old), median of %d runs each, turn about\n' "$build" "$old" "$runs"
    printf 'old: %s\nnew: %s\n\n' "$(git -C "$old" log --oneline -1 2>/dev/null)" "$(git -C "$root" log --oneline -1 2>/dev/null)"
    printf "$format" figure unit old new load "runs (new)"
else
    format='%-52s %-5s %8s  %-6s  %s\n'
    printf 'Figures of %s, median of %d runs each\n\n' "$build" "$runs"
    printf "$format" figure unit median load runs
fi
# NAME UNIT COMMAND...: runs COMMAND RUNS times on each side and prints the row.
# A row whose name is indented belongs to the one above; MEASURE_ROWS (an
# extended regular expression) keeps only the rows it matches, with theirs.
rows=${MEASURE_ROWS:-}
heading=""
row() {
    local name=$1 unit=$2 value load s
    shift 2
    [[ $name == " "* ]] || heading=$name
    [[ -z $rows || $heading =~ $rows ]] || return 0
    declare -A failed
    declare -a values_old=() values_new=() shown=()
    read -r load _ </proc/loadavg
    for ((run = 1; run <= runs; run++)); do
        for s in "${sides[@]}"; do
            side=$s
            game=${games[$s]}
            value=$("$@")
            if [[ $value =~ ^-?[0-9]+([.][0-9]+)?$ ]]; then
                if [[ $s == old ]]; then values_old+=("$value"); else values_new+=("$value"); fi
                [[ $s == new ]] && shown+=("$value")
            else
                failed[$s]=$((${failed[$s]:-0} + 1))
                [[ $s == new ]] && shown+=("-")
                echo "measure.sh: $name ($s), run $run failed: $(tail -n 1 "$err" 2>/dev/null)" >&2
            fi
        done
    done
    local note=""
    for s in "${sides[@]}"; do ((${failed[$s]:-0})) && note+=" (${failed[$s]} $s failed)"; done
    if [[ -n $old ]]; then
        printf "$format" "$name" "$unit" "$(median "${values_old[@]}")" "$(median "${values_new[@]}")" "$load" "${shown[*]}$note"
    else
        printf "$format" "$name" "$unit" "$(median "${values_new[@]}")" "$load" "${shown[*]}$note"
    fi
}

row "window, a two-player round: CPU of one core" % window_figure roundCpu
row "  of it the game's own thread" % window_figure roundMainCpu
row "  the game's thread: wakeups" "/s" window_figure roundWakeups
for screen in title menu credits; do
    row "window, the $screen: CPU of one core" % window_figure "${screen}Cpu"
    row "  of it the game's own thread" % window_figure "${screen}MainCpu"
    row "  the game's thread: wakeups" "/s" window_figure "${screen}Wakeups"
done
row "key press to the tone's first sample (window)" ms window_figure toneMs
row "  sound buffers late in the round (underruns)" "" window_figure roundUnderruns
row "  the sound buffers" samp window_figure roundBufferSamples
row "first picture of the window (from its start)" ms window_figure firstPictureMs
row "browser, a round: page + GPU process" % figure_sum page_figure roundPage roundGpu
row "  the page process" % page_figure roundPage
row "  the GPU process" % page_figure roundGpu
row "  the page's timers" "/s" page_figure roundTimers
row "  the page's pictures" "/s" page_figure roundPictures
row "  a bare page showing 33 pictures/s so: page + GPU" % figure_sum bare_figure barePage bareGpu
row "browser, idle at the title with sound: page + GPU" % figure_sum page_figure idlePage idleGpu
row "  the page's timers" "/s" page_figure idleTimers
row "first picture of the page (from asking for it)" ms page_figure firstPictureMs
row "headless round, game time / real time" x headless_ratio
row "shootz.wasm" KB site_kb shootz.wasm
row "  gzipped (-9)" KB site_kb shootz.wasm gzipped
row "shootz.js" KB site_kb shootz.js
row "  gzipped (-9)" KB site_kb shootz.js gzipped
for screen in title menu card round rays fan credits; do
    row "closing the window on the $screen" ms window_end_ms game_close_test.sh "$screen"
done
row "Esc in a round" ms window_end_ms game_window_test.sh window
row "Esc in a round after resizes and fullscreen" ms window_end_ms game_window_test.sh resize
row "the last Enter, at the credits" ms window_end_ms game_cycle_test.sh window-manager

# The runner's video of the test scripts' tournament won, at 1280x960 and 30
# frames a second: the seconds it takes, or its size in MB (the same on
# every run). Nothing when the runner failed (an old tree without --video).
video_figure() {
    local what=$1 extension=$2 folder start value=""
    folder=$(mktemp -d "$work/video.XXXXXX") || return 0
    start=$(date +%s.%N)
    if "${runners[$side]}" --clock 43200 --out "$folder" --video "$folder/tournament.$extension" \
        "$root/tests/data/scripts/tournament_won.txt" >/dev/null 2>"$err"; then
        if [[ $what == seconds ]]; then
            value=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
        else
            value=$(awk -v b="$(stat -c %s "$folder/tournament.$extension")" 'BEGIN { printf "%.2f", b / 1e6 }')
        fi
    fi
    rm -rf "$folder"
    echo "$value"
}

for extension in webm mp4; do
    row "the tournament won's video as .$extension" s video_figure seconds "$extension"
    row "the tournament won's video as .$extension: size" MB video_figure size "$extension"
done
