# test_savefiles.sh -- whatever is in the save's place, the game starts and plays: a damaged, empty or
# truncated save, a directory or a named pipe in its place, a save made for another build of the
# dungeon, a damaged list of the levels reached, an unwritable state folder; one line each on
# stderr, and nothing lost: what could not be used is kept aside whole, an unwritable save untouched
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
SAVES=$XDG_STATE_HOME/vesk
frozen=
trap '[ -n "$frozen" ] && chattr -i "$frozen" 2>/dev/null; ui_cleanup' EXIT

where()
{
    local v out=
    for v in x y z heading pitch charge; do out="$out $(ui_trace_value "$v" "$1")"; done
    echo "${out# }"
}
others() { grep -v '^vesk-trace: ' "$UI_GAME_ERR"; }
hold() { DISPLAY=$UI_INPUT xdotool keydown "$1"; sleep "$2"; DISPLAY=$UI_INPUT xdotool keyup "$1"; }
# Start, a few steps, Escape: the pause writes the save. Echoes where he stood then.
play()
{
    ui_menu 0 0
    ui_wait_title "$UI_WIN" "$GAME_TITLE"
    hold w 0.5
    ui_key Escape
    ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
    where ' pause '
}
# Quit from the menu; the status is 0, or $2: 3 when the game could not be kept.
quit()
{
    ui_menu 0 2
    ui_wait_exit "$UI_GAME_PID" 15
    ui_check "$1: the game ends with status ${2:-0} (got $UI_STATUS)" [ "$UI_STATUS" = "${2:-0}" ]
    UI_GAME_PID=
}

# A save to spoil: a game walked a little and quit.
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
fresh=$(where 'menu Start')
saved=$(play)
quit "a first game"
SAVE=$(ls "$SAVES"/*.save)
LEVELS=${SAVE%.save}.levels
cp "$SAVE" "$UI_TMP/good.save"
size=$(stat -c %s "$SAVE")
ui_check "a save of $size bytes to start from" [ "$size" -gt 1000 ]

# Each case: what is put in the save's place, and what the one line must say.
spoil()
{
    rm -rf "$SAVES" && mkdir -p "$SAVES"
    case $1 in
    damaged) cp "$UI_TMP/good.save" "$SAVE" && printf 'X' | dd of="$SAVE" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null ;;
    empty) : >"$SAVE" ;;
    truncated) head -c $((size - 300)) "$UI_TMP/good.save" >"$SAVE" ;;
    directory) mkdir "$SAVE" && echo notes >"$SAVE/notes" ;;
    pipe) mkfifo "$SAVE" ;;
    levels) cp "$UI_TMP/good.save" "$SAVE" && printf 'level0\nlevel1\nnonsense\n' >"$LEVELS" ;;
    esac
    # Kept to compare with what is set aside (a pipe is only looked at: reading it would wait).
    rm -rf "$UI_TMP/before"
    case $1 in
    none | pipe) ;;
    levels) cp -a "$LEVELS" "$UI_TMP/before" ;;
    *) cp -a "$SAVE" "$UI_TMP/before" ;;
    esac
}
kept_whole()
{
    if [ "$1" = pipe ]; then test -p "$2"; else diff -r "$UI_TMP/before" "$2" >/dev/null; fi
}
for case in damaged:"it is damaged (its check does not match its contents)" empty:"it is empty" \
    truncated:"it is cut short (no check line at its end)" \
    directory:"not a regular file: a directory" pipe:"not a regular file: a named pipe" \
    levels:"it cannot be read: line 3 is not a level"; do
    name=${case%%:*} why=${case#*:}
    spoil "$name"
    file=$SAVE what=save then="the game starts afresh" start=$fresh
    first="menu Start"  # a game taken up offers Resume
    [ "$name" = levels ] && file=$LEVELS what="levels reached" then="the list starts again" start=$saved first="menu Resume"
    VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "$name: the game starts"; continue; }
    ui_check "$name: one line on stderr, naming the file and why: $(others)" \
        [ "$(others)" = "vesk: $what $file: $why; moved to $file.aside-1, $then" ]
    ui_check "$name: starts at $start" [ "$(where "$first")" = "$start" ]
    now=$(play)
    ui_check "$name: and plays ($now)" [ "$now" != "$start" ]
    ui_check "$name: nothing lost: kept whole as $(basename "$file").aside-1" kept_whole "$name" "$file.aside-1"
    ui_check "$name: a new save in its place" test -f "$SAVE"
    quit "$name"
    ui_check "$name: still that one line" [ "$(others | wc -l)" = 1 ]
done

# A save made for another build of the dungeon: the fixture rebuilt with one level changed.
spoil none
cp "$UI_TMP/good.save" "$SAVE"
cp -r "$UI_SRC/tests/fixtures/dungeon-src" "$UI_TMP/rebuilt-src"
sed -i 's/^heading 90 *;.*/heading 95/' "$UI_TMP/rebuilt-src/levels/1-corridor.lvl"
"$UI_BUILD/vesk-dungeon" build "$UI_TMP/rebuilt-src" "$UI_DUNGEON" >/dev/null || ui_fail "the dungeon rebuilds"
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || ui_fail "rebuilt: the game starts"
ui_check "rebuilt: one line: $(others)" [ "$(others)" = "vesk: save $SAVE: it was made for another dungeon, or another build of this one; moved to $SAVE.aside-1, the game starts afresh" ]
ui_check "rebuilt: kept whole" cmp -s "$UI_TMP/good.save" "$SAVE.aside-1"
ui_check "rebuilt: a new game on the new build (heading 95)" [ "$(ui_trace_value heading 'menu Start')" = 95.000000 ]
quit rebuilt
ui_fixture_dungeon

# An unwritable state folder holding a good save: taken up, played, one line when the pause
# cannot write, the save untouched, and the quit, which cannot write it either, ends with
# status 3. As root only an immutable folder refuses writes.
spoil none
cp "$UI_TMP/good.save" "$SAVE"
if [ "$(id -u)" != 0 ]; then
    chmod 555 "$SAVES" && frozen=none
elif chattr +i "$SAVES" 2>/dev/null; then
    frozen=$SAVES
fi
if [ -n "$frozen" ]; then
    VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || ui_fail "unwritable: the game starts"
    ui_check "unwritable: nothing said at the start" [ -z "$(others)" ]
    ui_check "unwritable: the save is taken up ($saved)" [ "$(where 'menu Resume')" = "$saved" ]
    now=$(play)
    ui_check "unwritable: and plays ($now)" [ "$now" != "$saved" ]
    ui_check "unwritable: one line at the pause: $(others)" eval \
        '[ "$(others | wc -l)" = 1 ] && others | grep -q "^vesk: save $SAVE: cannot be written: .*; the game is not kept$"'
    quit unwritable 3
    ui_check "unwritable: still that one line" [ "$(others | wc -l)" = 1 ]
    ui_check "unwritable: the save untouched" cmp -s "$UI_TMP/good.save" "$SAVE"
    [ "$frozen" = none ] && chmod 755 "$SAVES" || chattr -i "$SAVES"
    frozen=
else
    # No way to refuse root a write here: a state folder that cannot be made instead.
    rm -rf "$XDG_STATE_HOME" && : >"$XDG_STATE_HOME"
    VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || ui_fail "no folder: the game starts"
    now=$(play)
    ui_check "no folder: plays ($now)" [ "$now" != "$fresh" ]
    ui_check "no folder: one line at the pause: $(others)" eval \
        '[ "$(others | wc -l)" = 1 ] && others | grep -q "^vesk: save $SAVE: its folder cannot be made: .*; the game is not kept$"'
    quit "no folder" 3
    rm -f "$XDG_STATE_HOME"
fi
ui_finish
