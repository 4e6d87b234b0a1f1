# test_commandline.sh -- the game and the launcher in the build tree on their command
# lines: --help and --version without a display, the same options in both helps, an unknown
# option or --level with a replay refused in one line, and build/vesk-game starting the game
. "$2/tests/ui/lib.sh"
ui_init "$@"
GAME=$UI_BUILD/vesk
LAUNCHER=$UI_BUILD/vesk-game

# run PROGRAM ARGS...: sets OUT, ERR and STATUS; never waits for a window.
run()
{
    (unset DISPLAY; timeout 20 "$@") >"$UI_TMP/out" 2>"$UI_TMP/err"
    STATUS=$?
    OUT=$(cat "$UI_TMP/out")
    ERR=$(cat "$UI_TMP/err")
}
# The options part of a help: from "Demos:" to the end.
options_part() { sed -n '/^Demos:$/,$p'; }

ui_check "build/vesk-game is a program" test -x "$LAUNCHER"

# --- help and version, no display needed
for prog in "$GAME" "$LAUNCHER"; do
    name=$(basename "$prog")
    for opt in --help -h; do
        run "$prog" "$opt"
        ui_check "$name $opt: status 0 (got $STATUS), nothing on stderr ($ERR)" eval '[ "$STATUS" = 0 ] && [ -z "$ERR" ]'
        ui_check "$name $opt: the usage first" eval 'echo "$OUT" | head -n 1 | grep -q "^Usage: $name "'
    done
    echo "$OUT" | options_part >"$UI_TMP/$name.options"
    for opt in --version -V; do
        run "$prog" "$opt"
        ui_check "$name $opt: '$OUT', status $STATUS" eval \
            '[ "$STATUS" = 0 ] && [ -z "$ERR" ] && echo "$OUT" | grep -Eqx "$name [0-9]+\.[0-9]+\.[0-9]+"'
        echo "${OUT#* }" >"$UI_TMP/$name.version"
    done
done
ui_check "both helps list the same options in the same words" cmp -s "$UI_TMP/vesk.options" "$UI_TMP/vesk-game.options"
ui_check "and they list some ($(wc -l <"$UI_TMP/vesk.options") lines)" grep -q -- '--timedemo FILE' "$UI_TMP/vesk.options"
ui_check "both say the same version ($(cat "$UI_TMP/vesk.version"))" cmp -s "$UI_TMP/vesk.version" "$UI_TMP/vesk-game.version"

# --- an unknown option: one line pointing at --help, status 1, before any display or dungeon
# (rows: the word refused, the program, its arguments)
while read -r word prog args; do
    name=$(basename "$prog")
    run "$prog" $args
    ui_check "$name $args: status 1 (got $STATUS), one line: $ERR" eval \
        '[ "$STATUS" = 1 ] && [ -z "$OUT" ] && [ "$ERR" = "$name: unknown option $word ($name --help lists the options)" ]'
done <<EOF
--fullscreen $GAME --fullscreen
-x $GAME Dungeon -x
--fullscreen $LAUNCHER --fullscreen
- $LAUNCHER Dungeon --level 2 -
EOF

# --- a replay or a timedemo starts where its demo does: --level with one is refused
for args in "--replay x.demo --level 2" "--level=2 --timedemo x.demo"; do
    for prog in "$GAME" "$LAUNCHER"; do
        run "$prog" $args
        ui_check "$(basename "$prog") $args: status 1 (got $STATUS), one line: $ERR" eval \
            '[ "$STATUS" = 1 ] && [ "$(echo "$ERR" | wc -l)" = 1 ] && echo "$ERR" | grep -q "^vesk: --level cannot go with --"'
    done
done

# --- build/vesk-game starts the game just built, on build/Dungeon
ui_start_xvfb
if UI_VESK=$LAUNCHER ui_start_game; then
    ui_check "build/vesk-game shows the game's window, nothing on stderr" test ! -s "$UI_GAME_ERR"
    # The launcher became the game, which works in its dungeon.
    ui_check "the game runs in build/Dungeon ($(readlink "/proc/$UI_GAME_PID/cwd"))" \
        [ "$(readlink "/proc/$UI_GAME_PID/cwd")" = "$UI_BUILD/Dungeon" ]
else
    ui_fail "build/vesk-game starts the game"
fi
ui_finish
