#!/usr/bin/env bash
# The browser build in the system's headless Chromium.
#
#   run_browser_test.sh SOURCE_DIR WEB_BUILD_DIR HEADLESS_RUNNER [TEST]
#
# Brings the web build up to date (configuring it with emscripten when it is
# new), installs the pinned puppeteer-core into it when the lock file
# changed (no browser download: the system's Chromium is used), then runs
# browser_test.js (or TEST, another test beside it) with node's test runner.
set -euo pipefail
source_dir=${1:?source directory}
web_dir=${2:?web build directory}
runner=${3:?headless runner}
test_file=${4:-browser_test.js}
here="$(cd "$(dirname "$0")" && pwd)"

for tool in emcmake node npm python3; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing: run scripts/setup.sh" >&2; exit 1; }
done

# Emscripten's own scripts look for their node modules there.
export NODE_PATH=/usr/share/nodejs
if [[ ! -f $web_dir/CMakeCache.txt ]]; then
    emcmake cmake -S "$source_dir" -B "$web_dir" -DCMAKE_BUILD_TYPE=Release > /dev/null
fi
cmake --build "$web_dir" -j "$(nproc 2>/dev/null || echo 2)" > "$web_dir/browser-test-build.log" 2>&1 ||
    { tail -n 40 "$web_dir/browser-test-build.log" >&2; echo "FAIL: the web build failed" >&2; exit 1; }

modules="$web_dir/browser-test"
mkdir -p "$modules"
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [[ ! -d $modules/node_modules ]]; then
    cp "$here/package.json" "$here/package-lock.json" "$modules/"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

export NODE_PATH="$modules/node_modules"
export SHOOTZ_SITE="$web_dir/site" SHOOTZ_RUNNER="$runner" SHOOTZ_TEST_OUT="$web_dir/browser-test/failed"
exec node --test --test-reporter=tap "$here/$test_file"
