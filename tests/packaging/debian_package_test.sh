#!/usr/bin/env bash
# The Debian package from start to end on this machine.
#
#   debian_package_test.sh SOURCE_DIR
#
# Builds the package as make deb does (in a scratch directory), holds it to
# lintian with no errors, installs it with apt, runs `spronglehopper --help`
# from /usr/games and by the name a user's PATH finds, opens the game's
# window from the menu's entry on a virtual display, removes the package
# with apt and checks that none of its files is left. Skips (77) unless run
# as root, and when the machine has the package installed already: the test
# never removes a player's own install. Whatever happens, the package is
# removed again before the test ends.
set -uo pipefail

source_dir=${1:?source directory}
package=spronglehopper

if (($(id -u) != 0)); then
    echo "SKIP: installing a package needs root"
    exit 77
fi
for tool in apt-get dpkg dpkg-buildflags lintian desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool on this machine"; exit 77; }
done
# Two runs of this test on one machine (two clones' make test) take turns:
# the package has one name and dpkg one database. Other users of apt are
# waited for by apt itself (its lock timeout below).
exec 9>/var/lock/spronglehopper-package-test.lock
flock -w 600 9 || { echo "SKIP: another run of this test has held the machine's package for 10 minutes"; exit 77; }
if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qv '^not-installed$'; then
    echo "SKIP: $package is installed on this machine already; the test would remove it"
    exit 77
fi

source "$source_dir/tests/presentation/sdl/window_harness.sh"
installed_here=""
remove_package() {
    [[ -n $installed_here ]] && dpkg -r "$package" >/dev/null 2>&1
    installed_here=""
}
trap 'remove_package; cleanup' EXIT
export DEBIAN_FRONTEND=noninteractive
apt_wait=(-o DPkg::Lock::Timeout=600)

jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 8)) && jobs=8
deb=$("$source_dir/scripts/build_deb.sh" "$work/build" "$jobs" 2>"$work/build.log" | tail -n 1)
[[ -f $deb ]] || fail "no package built: $(tail -n 20 "$work/build.log")"
echo "built $(basename "$deb"): $(stat -c %s "$deb") bytes"

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian finds errors: $(cat "$work/lintian.log")"
echo "lintian: $(grep -c '^[EWIP]: ' "$work/lintian.log") tags$(grep '^[EWIP]: ' "$work/lintian.log" | sed 's/^/; /' | tr -d '\n')"

installed_here=1
apt-get "${apt_wait[@]}" install -y "$deb" >"$work/apt.log" 2>&1 || fail "apt-get install: $(tail -n 20 "$work/apt.log")"
dpkg -L "$package" >"$work/files" || fail "dpkg does not list the package's files"
echo "apt-get installed it: $(wc -l <"$work/files") paths"

# The command line, as the installed place and by a user's PATH.
/usr/games/spronglehopper --help >"$work/help" 2>&1 || fail "/usr/games/spronglehopper --help: $(cat "$work/help")"
grep -q '^usage: spronglehopper' "$work/help" || fail "--help printed no usage: $(cat "$work/help")"
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs 2>/dev/null)
user_path=${user_path:-/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games}
found=$(PATH=$user_path command -v spronglehopper)
[[ $found == /usr/games/spronglehopper ]] || fail "a user's PATH ($user_path) finds \"$found\", not /usr/games/spronglehopper"
echo "spronglehopper --help runs from /usr/games, which a user's PATH finds"

# The menu: its entry, its icon, the man page and the licence.
desktop=/usr/share/applications/spronglehopper.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f /usr/share/icons/hicolor/48x48/apps/$icon_name.png ]] || fail "no icon $icon_name in the hicolor theme"
[[ $(man -w spronglehopper 2>/dev/null) == /usr/share/man/man6/spronglehopper.6.gz ]] || fail "man does not find spronglehopper(6)"
grep -q '^License: Expat' /usr/share/doc/$package/copyright || fail "the copyright file names no licence"
version=$(dpkg-query -W -f='${Version}' "$package")
logged=$(zcat /usr/share/doc/$package/changelog.gz | sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p')
[[ $logged == "$version" ]] || fail "the changelog's latest entry is $logged, the package's version $version"
read -r -a command <<<"$(sed -n 's/^Exec=//p' "$desktop")"
start_display
start_game "${command[0]}" "PATH=$user_path" "${SoundToNowhere[@]}"
echo "the menu's entry opens the window \"Spronglehopper Shootz\" (${command[*]})"
kill "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=""

apt-get "${apt_wait[@]}" remove -y "$package" >>"$work/apt.log" 2>&1 || fail "apt-get remove: $(tail -n 20 "$work/apt.log")"
installed_here=""
status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)
[[ -z $status || $status == not-installed ]] || fail "after apt-get remove dpkg holds the package as $status"
left=""
while read -r path; do
    [[ -f $path || -L $path ]] && left+=" $path"
done <"$work/files"
[[ -z $left ]] || fail "apt-get remove left:$left"
echo "apt-get removed it: none of its files is left"
