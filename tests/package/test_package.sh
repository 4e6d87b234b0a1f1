#!/usr/bin/env bash
# test_package.sh -- the Debian package: built by `make deb`'s script, clean for lintian and
# appstreamcli, its contents (the catalogues too), installed with dpkg -i, the installed game started
# (and speaking French from the installed catalogues), removed with dpkg -r leaving nothing behind.
# Builds and lints as anyone; skips (77) before the install when not run as root, or when a package
# named vesk is already installed, which it will not touch.
set -uo pipefail
. "$2/tests/ui/lib.sh"
ui_init "$@"
out=$UI_BUILD/package
pkg=vesk
installed_by_us=

# --- build and lint (tools/deb.sh fails on any lintian error or warning, any appstreamcli one)
bash "$UI_SRC/tools/deb.sh" "$out" >"$UI_TMP/deb.log" 2>&1
status=$?
cat "$UI_TMP/deb.log"
ui_check "tools/deb.sh: built, lintian and appstreamcli clean" test $status -eq 0
version=$(cd "$UI_SRC" && dpkg-parsechangelog -S Version)
deb=$(ls "$out/${pkg}_${version}_"*.deb 2>/dev/null)
[ -f "$deb" ] || { ui_fail "no package ${pkg}_${version}_*.deb in $out"; ui_finish; }
ui_check "debian/changelog's version $version is the project's" \
    grep -q "^project(vesk VERSION $version " "$UI_SRC/CMakeLists.txt"

# --- what the package says and holds
field() { dpkg-deb -f "$deb" "$1"; }
ui_check "Section games" test "$(field Section)" = games
ui_check "Priority optional" test "$(field Priority)" = optional
field Depends | tr ',|' '\n\n' | awk '{ print $1 }' >"$UI_TMP/depends"
for lib in libtk8.6 libtcl8.6 libtogl2 libgl1 libglu1-mesa libx11-6 libxi6 libopenal1 libsndfile1 libsdl2-2.0-0 libstdc++6; do
    ui_check "Depends names $lib (from the libraries linked)" grep -qxF "$lib" "$UI_TMP/depends"
done
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' >"$UI_TMP/contents"
has() { grep -qx -- "$1" "$UI_TMP/contents"; }
levels=$(ls "$UI_SRC"/data/levels/*.lvl | wc -l)
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' "$UI_TMP/contents")
id=$(basename "$metainfo" .metainfo.xml)
for f in /usr/games/vesk /usr/games/vesk-game /usr/share/applications/"$id".desktop \
    /usr/share/icons/hicolor/128x128/apps/vesk-game.png /usr/share/man/man6/vesk-game.6.gz \
    /usr/share/man/man6/vesk.6.gz /usr/share/doc/vesk/copyright /usr/share/games/vesk/level$((levels - 1)); do
    ui_check "holds $f" has "$f"
done
ui_check "one metainfo file ($metainfo)" test "$(echo "$metainfo" | wc -l)" = 1 -a -n "$id"
for lang in $(grep -v '^#' "$UI_SRC/po/LINGUAS"); do
    ui_check "holds the $lang catalogue" has /usr/share/locale/$lang/LC_MESSAGES/vesk.mo
done
ui_check "the dungeon: $levels levels, as data/levels has" \
    test "$(grep -c '^/usr/share/games/vesk/level[0-9]*$' "$UI_TMP/contents")" -eq "$levels"
ui_check "the dungeon: the 22 images" test "$(grep -c '^/usr/share/games/vesk/Data/.*\.ppm$' "$UI_TMP/contents")" -eq 22
ui_check "the dungeon: the 15 sounds" test "$(grep -c '^/usr/share/games/vesk/Data/.*\.wav$' "$UI_TMP/contents")" -eq 15
ui_check "nothing in /usr/bin, /usr/local or /usr/lib, no test program" \
    sh -c "! grep -Eq '^/usr/(bin|local|lib)/|_tests\$|autoplay|soak' '$UI_TMP/contents'"
dpkg-deb -x "$deb" "$UI_TMP/root"
ui_check "the binaries are stripped ELF" \
    sh -c "file -L '$UI_TMP/root/usr/games/vesk' | grep -q 'ELF.*stripped' && ! file -L '$UI_TMP/root/usr/games/vesk' | grep -q 'not stripped'"
ui_check "copyright: machine-readable, one licence for every file" \
    sh -c "head -1 '$UI_TMP/root/usr/share/doc/vesk/copyright' | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
           test \"\$(grep -c '^Files:' '$UI_TMP/root/usr/share/doc/vesk/copyright')\" = 1 &&
           grep -qx 'Files: \\*' '$UI_TMP/root/usr/share/doc/vesk/copyright'"

# The licence in debian/copyright is the project's own, word for word.
# (the words of the last paragraph, the licence's text, against LICENSE after its heading)
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
awk '/^License:/ { n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= NR; i++) print line[i] }' "$UI_SRC/debian/copyright" |
    sed 's/^ \.$//' | words >"$UI_TMP/deblicence"
tail -n +5 "$UI_SRC/LICENSE" | words >"$UI_TMP/licence"
ui_check "debian/copyright quotes LICENSE" cmp -s "$UI_TMP/deblicence" "$UI_TMP/licence"

# --- install, play, remove: as root, one run at a time on this machine, and never over a vesk of
# someone else's
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: installing the package needs root (running as $(id -un)); built and linted only"
    [ "$UI_FAILS" -eq 0 ] || ui_finish
    exit 77
fi
exec 9>/tmp/vesk-package-test.lock
flock -w 600 9 || { ui_fail "another package test held the lock for 10 minutes"; ui_finish; }
if dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -qv '^not-installed$'; then
    echo "SKIP: a package named $pkg is installed here ($(dpkg-query -W -f='${Version} ${db:Status-Abbrev}' "$pkg")):"
    echo "      this test installs and removes its own and will not replace it (dpkg -r $pkg to let it run)"
    [ "$UI_FAILS" -eq 0 ] || ui_finish
    exit 77
fi
remove_ours() { [ -n "$installed_by_us" ] && dpkg -r "$pkg" >/dev/null 2>&1; installed_by_us=; }
trap 'remove_ours; ui_cleanup' EXIT

# What of the package's paths is there already (/usr, /usr/games, ...): the rest must go again.
while IFS= read -r p; do [ -e "$p" ] && echo "$p"; done <"$UI_TMP/contents" >"$UI_TMP/before"
installed_by_us=yes
dpkg -i "$deb" >"$UI_TMP/dpkg-i.log" 2>&1
ui_check "dpkg -i installs it" test $? -eq 0 || cat "$UI_TMP/dpkg-i.log"
ui_check "dpkg says it is installed" test "$(dpkg-query -W -f='${db:Status-Status}' "$pkg")" = installed
dpkg -L "$pkg" >"$UI_TMP/listed"
ui_check "dpkg -L lists the launcher and the dungeon" \
    sh -c "grep -qx /usr/games/vesk-game '$UI_TMP/listed' && grep -qx /usr/share/games/vesk/level0 '$UI_TMP/listed'"
ui_check "the installed game finds its catalogues: French with LANGUAGE=fr" \
    sh -c "LANGUAGE=fr /usr/games/vesk --nosuch 2>&1 | grep -qx 'vesk: option inconnue --nosuch (vesk --help liste les options)'"
ui_check "the installed desktop entry carries its French name" \
    grep -qx 'Name\[fr\]=Spaceman Vesk dans Évasion de Droon' /usr/share/applications/"$id".desktop

ui_start_xvfb
if UI_VESK=/usr/games/vesk-game ui_start_game; then
    ui_check "the installed game shows its window" ui_title_is "$UI_WIN" "Spaceman Vesk in Escape from Droon"
    sleep 0.5
    ui_check "no complaint on stderr" test ! -s "$UI_GAME_ERR"
    shot=$(ui_shot installed "$UI_WIN")
    ui_check "the view shows the level, not a blank area" \
        sh -c "test \"\$(convert '$shot' -crop 760x560+0+0 -format '%[fx:standard_deviation]' info:)\" != 0"
else
    ui_fail "/usr/games/vesk-game starts the game"
fi
ui_stop_pid "$UI_GAME_PID"
UI_GAME_PID=

dpkg -r "$pkg" >"$UI_TMP/dpkg-r.log" 2>&1
ui_check "dpkg -r removes it" test $? -eq 0 || cat "$UI_TMP/dpkg-r.log"
installed_by_us=
ui_check "dpkg knows it no more" sh -c "! dpkg-query -W -f='\${db:Status-Status}' $pkg 2>/dev/null | grep -qv '^not-installed\$'"
# Every path dpkg listed is gone again, unless it was there before the install.
left=
while IFS= read -r p; do
    [ "$p" = /. ] && continue  # dpkg's name for the root
    if [ -e "$p" ] || [ -L "$p" ]; then grep -qxF -- "$p" "$UI_TMP/before" || left="$left $p"; fi
done <"$UI_TMP/listed"
ui_check "nothing left behind${left:+:$left}" test -z "$left"
ui_check "the dungeon's directory is gone" test ! -e /usr/share/games/vesk
ui_finish
