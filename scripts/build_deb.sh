#!/usr/bin/env bash
# Builds the Debian package of the game in BUILD_DIR (make deb, and the
# package's test): a build of its own, laid out as Debian wants it, with
# Debian's hardening flags, then CPack. Prints the package's path last.
#
#   scripts/build_deb.sh BUILD_DIR [JOBS]
set -euo pipefail
build=${1:?build directory}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# Every hardening Debian has.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [[ ! -f $build/CMakeCache.txt ]]; then
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOOTZ_DEBIAN_PACKAGE=ON \
        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
fi
# The game and what is installed with it, not the tests.
cmake --build "$build" -j "$jobs" --target spronglehopper shootz_installed_files
(cd "$build" && cpack -G DEB >/dev/null)
ls -t "$build"/spronglehopper_*.deb | head -n 1
