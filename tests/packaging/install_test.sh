#!/usr/bin/env bash
# What make install puts in place, and what make uninstall takes away.
#
#   install_test.sh BUILD_DIR SOURCE_DIR GOLDEN_SPRITES_PNG VERSION
#
# Installs the component "game" (everything make install installs) under
# the prefix /usr/local into a scratch DESTDIR, so its manifest is
# install_manifest_game.txt, never the install_manifest.txt of a real
# make install in the same build tree. Then: exactly the wanted files; the
# desktop entry passes desktop-file-validate, the metainfo appstreamcli
# (alone and with the tree's desktop entry and icons), the man page man's
# warnings, with the game's own usage line as its synopsis; both name the
# game's VERSION as their latest; every icon is
# player 1's figure, sharp, centred on a transparent square; and the
# uninstall removes every file.
set -uo pipefail

build=${1:?build directory}
source_dir=${2:?source directory}
golden=${3:?golden sprites picture}
version=${4:?version}
prefix=/usr/local
app_id=io.github.spronglehopper.shootz

work=$(mktemp -d)
trap 'rm -f "$build/install_manifest_game.txt"; rm -rf "$work"' EXIT
dest=$work/root
root=$dest$prefix

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR=$dest cmake --install "$build" --component game --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$work/install.log")"
mv "$build/install_manifest_game.txt" "$work/manifest" || fail "the install wrote no manifest"

# Exactly these files, nothing more.
sizes=(16 22 24 32 48 64 128 256)
{
    echo bin/spronglehopper
    echo share/applications/spronglehopper.desktop
    echo share/doc/spronglehopper/LICENSE
    for s in "${sizes[@]}"; do echo "share/icons/hicolor/${s}x${s}/apps/spronglehopper.png"; done
    echo share/man/man6/spronglehopper.6.gz
    echo "share/metainfo/$app_id.metainfo.xml"
} | sort >"$work/wanted"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
diff "$work/wanted" "$work/installed" >"$work/diff" || fail "installed files differ from the wanted ones (< wanted, > installed):
$(cat "$work/diff")"
sed "s|^|$prefix/|" "$work/wanted" | diff - <(sort "$work/manifest") >/dev/null ||
    fail "the manifest does not list the installed files: $(cat "$work/manifest")"
[[ -x $root/bin/spronglehopper ]] || fail "the game is not executable"
echo "installed: $(wc -l <"$work/installed") files"

# The desktop entry starts the installed game and shows its icon.
desktop=$root/share/applications/spronglehopper.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=spronglehopper' "$desktop" || fail "the desktop entry does not start spronglehopper"
grep -qx 'Icon=spronglehopper' "$desktop" || fail "the desktop entry does not show the icon spronglehopper"
echo "desktop-file-validate: passed"

metainfo=$root/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net --pedantic "$root" || fail "appstreamcli validate-tree"
latest=$(grep -o -m 1 '<release version="[^"]*"' "$metainfo" | cut -d '"' -f 2)
[[ $latest == "$version" ]] || fail "the metainfo's latest release is $latest, the game's version $version"
# Its screenshots are the README's pictures.
for picture in $(grep -o 'docs/pictures/[a-z_]*\.png' "$metainfo"); do
    [[ -f $source_dir/$picture ]] || fail "the metainfo shows $picture, which is not in the sources"
done

# The man page formats without a warning, and its synopsis is the game's usage.
man_page=$root/share/man/man6/spronglehopper.6.gz
LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$man_page" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man could not format the man page: $(cat "$work/man.err")"
[[ -s $work/man.err ]] && fail "man warns: $(cat "$work/man.err")"
synopsis=$(sed -n '/^SYNOPSIS/{n;p;q}' "$work/man.txt" | sed 's/^ *//; s/ *$//')
usage=$("$root/bin/spronglehopper" --help | sed -n 's/^usage: //p')
[[ $synopsis == "$usage" ]] || fail "the man page's synopsis \"$synopsis\" is not the game's usage \"$usage\""
grep -q "Spronglehopper Shootz $version" "$work/man.txt" || fail "the man page does not name version $version"
for section in OPTIONS CONTROLS FILES "EXIT STATUS"; do
    grep -q "^$section" "$work/man.txt" || fail "the man page has no $section"
done
echo "man page: formats cleanly, synopsis \"$synopsis\""

# The icons. In the golden picture of every sprite, player 1's figure is
# drawn from (20, 40) on black: its 8x11 pixels at (19, 35) are the figure
# each icon enlarges; black there is transparent on the icon.
convert "$golden" -crop 8x11+19+35 +repage "$work/figure.png" || fail "cannot cut the figure from $golden"
figure_colours=$(identify -format '%k' "$work/figure.png")
# Size, then the box of the figure on it: enlarged by whole numbers, down as
# far as it fits and across about 1/1.2 of that (the window's pixels are
# 1.2 times as tall as wide), centred.
boxes=(16 8x11+4+2 22 16x22+3+0 24 16x22+4+1 32 16x22+8+5
       48 24x44+12+2 64 32x55+16+4 128 72x121+28+3 256 152x253+52+1)
for ((i = 0; i < ${#boxes[@]}; i += 2)); do
    size=${boxes[i]} box=${boxes[i + 1]}
    icon=$root/share/icons/hicolor/${size}x${size}/apps/spronglehopper.png
    read -r geometry channels colours corner <<<"$(identify -format '%wx%h %[channels] %k %[fx:p{0,0}.a]' "$icon")"
    [[ $geometry == "${size}x${size}" && $channels == srgba ]] ||
        fail "the $size px icon is $geometry $channels, not ${size}x${size} with transparency"
    [[ $corner == 0 ]] || fail "the $size px icon's corner is not transparent"
    trimmed=$(convert "$icon" -trim -format '%wx%h%O' info:)
    [[ $trimmed == "${box%%+*}+${box#*+}" ]] || fail "the figure on the $size px icon is at $trimmed, not $box"
    # Sharp: no colour but the figure's own and transparent.
    ((colours == figure_colours)) || fail "the $size px icon has $colours colours, the figure $figure_colours"
    convert "$icon" -crop "$box" +repage -sample '8x11!' -background black -flatten "$work/sampled.png"
    differ=$(compare -metric AE "$work/figure.png" "$work/sampled.png" null: 2>&1)
    [[ $differ == 0 ]] || fail "the $size px icon is not player 1's figure: $differ pixels differ"
    echo "icon $size px: the figure at $box"
done

# The uninstall leaves no file of the install, and says so of each.
DESTDIR=$dest cmake -DMANIFEST="$work/manifest" -P "$source_dir/cmake/Uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
    fail "the uninstall failed: $(cat "$work/uninstall.log")"
left=$(cd "$root" && find . -type f -o -type l)
[[ -z $left ]] || fail "the uninstall left: $left"
(($(grep -c '^-- Removing ' "$work/uninstall.log") == $(wc -l <"$work/wanted"))) ||
    fail "the uninstall did not name every file: $(cat "$work/uninstall.log")"
echo "uninstall: every file removed"
