#!/usr/bin/env bash
# test_install.sh -- make install DESTDIR=...: the files, the desktop entry and metainfo, the launcher (in
# French too, from the catalogues installed beside it), a game started from it
set -uo pipefail
. "$2/tests/ui/lib.sh"
ui_init "$@"
dest=$UI_TMP/dest
usr=$dest/usr

make -s -C "$UI_SRC" install BUILD="$UI_BUILD" DESTDIR="$dest" PREFIX=/usr >"$UI_TMP/install.log" 2>&1 ||
    { cat "$UI_TMP/install.log"; ui_fail "make install"; ui_finish; }

for f in bin/vesk bin/vesk-game; do
    ui_check "$f is an installed program" test -x "$usr/$f"
done
levels=$(ls "$usr/share/games/vesk" | grep -c '^level[0-9]*$')
ui_check "six levels or more under share/games/vesk ($levels)" test "$levels" -ge 6
ui_check "their titles beside them, one a level" test "$(grep -c '^level[0-9]* ' "$usr/share/games/vesk/titles")" -eq "$levels"
ui_check "the 22 images under share/games/vesk/Data" test "$(ls "$usr/share/games/vesk/Data" | grep -c '\.ppm$')" -eq 22
ui_check "the 15 sounds under share/games/vesk/Data" test "$(ls "$usr/share/games/vesk/Data" | grep -c '\.wav$')" -eq 15
# The desktop entry and the AppStream metadata share the game's id.
metainfo=$(ls "$usr"/share/metainfo/*.metainfo.xml 2>/dev/null)
id=$(basename "$metainfo" .metainfo.xml)
ui_check "one metainfo file, named after its id ($id)" \
    sh -c "test \"\$(echo '$metainfo' | wc -l)\" = 1 && grep -q '<id>$id</id>' '$metainfo'"
ui_check "metainfo valid, no warning" sh -c "appstreamcli validate --no-net '$metainfo' >'$UI_TMP/as.log' 2>&1 && ! grep -q '^[EW]:' '$UI_TMP/as.log'"
ui_check "metainfo launches the desktop entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
desktop=$usr/share/applications/$id.desktop
icon=$usr/share/icons/hicolor/128x128/apps/vesk-game.png
man=$usr/share/man/man6/vesk-game.6
ui_check "desktop file valid" desktop-file-validate "$desktop"
ui_check "desktop file runs the launcher" grep -qx 'Exec=vesk-game' "$desktop"
ui_check "desktop file names the icon" grep -qx "Icon=$(basename "$icon" .png)" "$desktop"
ui_check "icon is a 128 x 128 PNG" test "$(identify -format '%m %w %h' "$icon" 2>/dev/null)" = "PNG 128 128"
ui_check "man page in section 6, version filled in" \
    sh -c "head -1 '$man' | grep -q '^\\.TH VESK-GAME 6' && ! grep -q '@' '$man'"
ui_check "the game itself has its page too" grep -qx '.so man6/vesk-game.6' "$usr/share/man/man6/vesk.6"

help=$("$usr/bin/vesk-game" --help) && status=0 || status=$?
ui_check "launcher --help exits 0" test "$status" -eq 0
ui_check "launcher --help shows the usage" grep -q '^Usage: vesk-game \[--record FILE | --replay FILE | --timedemo FILE\] \[DUNGEON\] \[--level N\]' <<<"$help"
ui_check "launcher --help says where the game is kept" grep -q 'XDG_STATE_HOME/vesk/' <<<"$help"
# The launcher's own words from the catalogues under its prefix, found from where it lies.
ui_check "launcher in French: its help and its messages" eval \
    '[ "$(LANGUAGE=fr "$usr/bin/vesk-game" --help | head -n 1)" = "Usage : vesk-game [--record FICHIER | --replay FICHIER | --timedemo FICHIER] [DONJON] [--level N]" ] &&
     [ "$(LANGUAGE=fr "$usr/bin/vesk-game" --bogus 2>&1)" = "vesk-game : option inconnue --bogus (vesk-game --help liste les options)" ]'
version=$("$usr/bin/vesk-game" --version)
ui_check "launcher --version ($version)" grep -Eqx 'vesk-game [0-9]+\.[0-9]+\.[0-9]+' <<<"$version"

ui_start_xvfb
# --level goes on to the game, on the installed dungeon or another.
"$usr/bin/vesk-game" --level 99 >/dev/null 2>"$UI_TMP/level.err" && status=0 || status=$?
ui_check "launcher --level 99: the game says the dungeon has $levels levels, status 1" \
    sh -c "test $status = 1 && test \"\$(cat '$UI_TMP/level.err')\" = 'vesk: --level 99: the dungeon has $levels levels'"
"$usr/bin/vesk-game" "$usr/share/games/vesk" --level=99 >/dev/null 2>"$UI_TMP/level.err" && status=0 || status=$?
ui_check "launcher DUNGEON --level=99: the same" \
    sh -c "test $status = 1 && grep -qx 'vesk: --level 99: the dungeon has $levels levels' '$UI_TMP/level.err'"
# The launcher finds the game and dungeon beside itself: started from the
# DESTDIR tree, the game reads the installed dungeon and shows its window.
if UI_VESK=$usr/bin/vesk-game ui_start_game; then
    ui_check "the installed game runs" kill -0 "$UI_GAME_PID"
    ui_check "no complaint on stderr" test ! -s "$UI_GAME_ERR"
    shot=$(ui_shot installed "$UI_WIN")
    # the paused game draws the first level in the view above the status strip
    ui_check "the view shows the level, not a blank area" \
        sh -c "test \"\$(convert '$shot' -crop 760x560+0+0 -format '%[fx:standard_deviation]' info:)\" != 0"
else
    ui_fail "the installed launcher starts the game"
fi

# A demo option, before or after the dungeon, reaches the game with its file.
for args in "--replay $UI_TMP/no.demo" "$usr/share/games/vesk --replay $UI_TMP/no.demo"; do
    err=$("$usr/bin/vesk-game" $args 2>&1 >/dev/null) && status=0 || status=$?
    ui_check "launcher $args: the game refuses the missing demo (status $status: $err)" \
        sh -c "test $status -eq 1 && echo '$err' | grep -qx 'Problem reading demo $UI_TMP/no.demo: cannot be opened: No such file or directory'"
done
ui_finish
