# test_pixels.sh -- the game's shortcuts and batches draw the same pixels as drawing by the letter
#
# tests/ui/samepixels.cpp draws a few dozen random views of every level of the
# bundled dungeon (BUILD/Dungeon) both ways under Xvfb and llvmpipe and compares
# the pictures read back; the pictures of a view that differs are kept in
# ui-shots/test_pixels.
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb

dungeon="$UI_BUILD/Dungeon"
ui_check "the bundled dungeon is built" [ -d "$dungeon/Data" ]
[ -d "$dungeon/Data" ] || ui_finish
(cd "$dungeon" && "$UI_BUILD/samepixels" "$dungeon" 24 "$UI_SHOTS") >"$UI_TMP/out" 2>"$UI_TMP/err"
status=$?
cat "$UI_TMP/out" "$UI_TMP/err"
ui_check "every view the same both ways (status $status)" [ "$status" -eq 0 ]
ui_check "views were compared" grep -Eq '^[1-9][0-9]* views compared, 0 differ$' "$UI_TMP/out"
for f in "$UI_SHOTS"/*.ppm; do
    [ -e "$f" ] && convert "$f" "${f%.ppm}.png" && rm -f "$f"
done
ui_finish
