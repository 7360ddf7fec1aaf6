#!/usr/bin/env bash
# Installs the Debian packages that are missing: with apt-get when run as
# root, otherwise it prints the exact command to run and stops.
#
#   scripts/setup.sh [LIST...]
#
# Always the packages of scripts/packages.txt; each LIST names a further list
# beside it (packages-fuzz.txt: the clang toolchain of `make fuzz`), so that
# building and testing the game never needs those.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$here/packages.txt")
for list in "$@"; do
  [[ -f "$here/$list" ]] || { echo "setup.sh: no package list $here/$list" >&2; exit 1; }
  lists+=("$here/$list")
done
mapfile -t wanted < <(cat "${lists[@]}" | grep -v '^\s*#' | sed '/^\s*$/d')
missing=()
for package in "${wanted[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
if [[ "$(id -u)" -ne 0 ]]; then
  echo "Missing packages. Install them with:" >&2
  echo "sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
