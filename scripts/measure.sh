#!/usr/bin/env bash
# make measure: the figures of the game's hosts, each the median of several
# runs, in one table; with OLD, beside those of another clone of the game
# (an older commit), built and run the same way, turn about.
#
#   scripts/measure.sh [OLD_TREE]
#
# Environment: RUNS (5), MEASURE_SECONDS (10, each CPU measurement), TONES (9 key
# presses a window run), JOBS. Builds Release trees in build-measure/ and the
# browser build in build-web/ of each tree. Not part of make test: the
# figures depend on the machine and on how busy it is.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
old=${1:-}
runs=${RUNS:-5}
seconds=${MEASURE_SECONDS:-10}
tones=${TONES:-9}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=/usr/share/nodejs  # emscripten's own modules

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

build() {
    local tree=$1
    echo "building $tree" >&2
    cmake -S "$tree" -B "$tree/build-measure" -DCMAKE_BUILD_TYPE=Release > "$results/cmake.log" 2>&1 ||
        { tail -20 "$results/cmake.log" >&2; exit 1; }
    cmake --build "$tree/build-measure" -j "$jobs" --target spronglehopper spronglehopper-headless \
        > "$results/build.log" 2>&1 || { tail -20 "$results/build.log" >&2; exit 1; }
    [[ -f $tree/build-web/CMakeCache.txt ]] ||
        emcmake cmake -S "$tree" -B "$tree/build-web" -DCMAKE_BUILD_TYPE=Release > "$results/cmake.log" 2>&1
    cmake --build "$tree/build-web" -j "$jobs" > "$results/build.log" 2>&1 || { tail -20 "$results/build.log" >&2; exit 1; }
}

# puppeteer-core as the browser test pins it, in this tree's web build.
modules="$root/build-web/browser-test"
puppeteer() {
    mkdir -p "$modules"
    if ! cmp -s "$root/tests/web/package-lock.json" "$modules/package-lock.json" || [[ ! -d $modules/node_modules ]]; then
        cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
        (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
}

trees=(new)
declare -A tree_of=([new]="$root")
if [[ -n $old ]]; then
    [[ -f $old/CMakeLists.txt ]] || { echo "measure: $old is no clone of the game" >&2; exit 2; }
    trees=(old new)
    tree_of[old]="$(cd "$old" && pwd)"
    echo "old: $(git -C "$old" log --oneline -1 2>/dev/null || echo "$old")" > "$results/old.label"
fi
echo "new: $(git -C "$root" log --oneline -1 2>/dev/null || echo "$root")" > "$results/new.label"
for name in "${trees[@]}"; do build "${tree_of[$name]}"; done
puppeteer
gcc -O2 -shared -fPIC -o "$results/unbuffered_writes.so" "$here/measure/unbuffered_writes.c" -ldl

for name in "${trees[@]}"; do
    site="${tree_of[$name]}/build-web/site"
    for file in shootz.wasm shootz.js; do
        printf '{"file": "%s", "bytes": %d, "gzipped": %d}\n' "$file" "$(stat -c %s "$site/$file")" \
            "$(gzip -9c "$site/$file" | wc -c)" >> "$results/$name.sizes"
    done
done

for ((run = 1; run <= runs; run++)); do
    for name in "${trees[@]}"; do
        tree="${tree_of[$name]}"
        echo "run $run of $runs: $name" >&2
        /usr/bin/python3 "$here/measure/window.py" "$tree/build-measure/spronglehopper" "$seconds" "$tones" \
            "$results/unbuffered_writes.so" >> "$results/$name.window" || true
        NODE_PATH="$modules/node_modules" node "$here/measure/page.js" "$tree/build-web/site" "$seconds" \
            >> "$results/$name.page" || true
        "$here/measure/headless.sh" "$tree/build-measure/spronglehopper-headless" >> "$results/$name.headless" || true
    done
done

/usr/bin/python3 "$here/measure/table.py" "$results" "${trees[@]}"
