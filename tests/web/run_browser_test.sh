#!/usr/bin/env bash
# The browser build in the system's headless Chromium.
#
#   run_browser_test.sh SOURCE_DIR WEB_BUILD_DIR HEADLESS_RUNNER [TEST]
#
# Plays the web build that `make web` made (make test makes it first; the
# test does not build it again), installs the pinned puppeteer-core beside
# it when the lock file changed (no browser download: the system's Chromium
# is used), then runs browser_test.js (or TEST, another test beside it) with
# node's test runner.
set -euo pipefail
source_dir=${1:?source directory}
web_dir=${2:?web build directory}
runner=${3:?headless runner}
test_file=${4:-browser_test.js}
here="$(cd "$(dirname "$0")" && pwd)"

for tool in node npm python3; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing: run scripts/setup.sh" >&2; exit 1; }
done

for file in index.html page.js shootz.js shootz.wasm; do
    [[ -f $web_dir/site/$file ]] ||
        { echo "FAIL: no web build in $web_dir ($file is missing): run make web in $source_dir" >&2; exit 1; }
done

modules="$web_dir/browser-test"
mkdir -p "$modules"
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [[ ! -d $modules/node_modules ]]; then
    cp "$here/package.json" "$here/package-lock.json" "$modules/"
    (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

export NODE_PATH="$modules/node_modules"
export SHOOTZ_SITE="$web_dir/site" SHOOTZ_RUNNER="$runner" SHOOTZ_TEST_OUT="$web_dir/browser-test/failed"
exec node --test --test-reporter=tap "$here/$test_file"
