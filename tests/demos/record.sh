# record.sh -- records the kept demos again: real plays of the game under Xvfb, driven by
# the keys, pointer moves and clicks a player makes, each written with --record
#
#   bash tests/demos/record.sh BUILD_DIR SOURCE_DIR [NAME...]
#
# Run it when a change to the levels or to the world update is meant to change play:
# the demos, and tests/sim/kept_demos_test.cpp that replays them, say what each play
# must show. Each demo plays on a dungeon made the way that test makes it (demos.h):
#   corridor  the fixture dungeon (tests/fixtures/dungeon-src): walking up the corridor,
#             nine charges, a jump, the teleporter, then a look round the next level
#   caught    the fixture tests/fixtures/caught-src: the guard walks in, caught twice
#   wall      the bundled level 3 alone: a shot at the wall of blocks and through it
#   pits      the bundled level 5 alone: to the grating, a shot down, and through the floor
. "$2/tests/ui/lib.sh"
ui_init "$@"
shift 2
ui_start_xvfb
names=${*:-corridor caught wall pits}
out=$UI_SRC/tests/demos

lt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
value() { ui_trace_value "$1" ' frame '; }
# Holds KEY until the trace's NAME passes LIMIT (below it with "<"), ten seconds at most.
hold_until()
{
    local key=$1 name=$2 op=$3 limit=$4 i
    DISPLAY=$UI_INPUT xdotool keydown "$key"
    for i in $(seq 200); do
        if [ "$op" = "<" ]; then lt "$(value "$name")" "$limit" && break
        else lt "$limit" "$(value "$name")" && break; fi
        sleep 0.05
    done
    DISPLAY=$UI_INPUT xdotool keyup "$key"
}
dialog_ok()
{
    local dialog inner kids bottom id x y w h
    dialog=$(ui_wait_window "$1" 30) || return 1
    dialog=$(echo "$dialog" | head -n 1)
    inner=$(ui_children "$dialog" | head -n 1 | cut -d' ' -f1)
    kids=$(ui_children "$inner")
    bottom=$(echo "$kids" | awk '$2 == 0 && $3 > 0 { print $3 }' | head -n 1)
    read -r id x y w h <<<"$(echo "$kids" | awk -v b="$bottom" '$3 > b && $2 > 0')"
    ui_click "$id" $((w / 2)) $((h / 2))
    ui_wait_for 5 eval '[ -z "$(ui_find_window "$1")" ]'
}
start() { ui_menu 0 0 && ui_wait_title "$UI_WIN" "$GAME_TITLE"; }
quit()
{
    ui_key Escape
    ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
    ui_menu 0 2
    ui_wait_exit "$UI_GAME_PID" 10
    UI_GAME_PID=
}
# The bundled level N (counted from 1) alone, as the game's level0.
bundled()
{
    local dir=$UI_TMP/bundled$1
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -r "$UI_BUILD/Dungeon/Data" "$dir/Data"
    cp "$UI_BUILD/Dungeon/level$(($1 - 1))" "$dir/level0"
    echo "$dir"
}

for name in $names; do
    demo=$UI_TMP/$name.demo
    case $name in
    corridor)
        ui_fixture_dungeon "$UI_TMP/corridor"
        VESK_TRACE=1 ui_start_game "$UI_TMP/corridor" --record "$demo" || exit 1
        start
        hold_until w x ">" 4.5
        ui_key space
        hold_until w x ">" 12
        dialog_ok "You're getting there!" || echo "record.sh: no next level" >&2
        start
        ui_nudge 300 0
        hold_until w z ">" 3
        ui_key space
        sleep 0.6
        quit
        ;;
    caught)
        "$UI_BUILD/vesk-dungeon" build "$UI_SRC/tests/fixtures/caught-src" "$UI_TMP/caught" >/dev/null
        VESK_TRACE=1 ui_start_game "$UI_TMP/caught" --record "$demo" || exit 1
        start
        dialog_ok "Uh-oh"
        start
        DISPLAY=$UI_INPUT xdotool keydown s
        dialog_ok "Uh-oh"
        DISPLAY=$UI_INPUT xdotool keyup s
        ui_menu 0 2
        ui_wait_exit "$UI_GAME_PID" 10
        UI_GAME_PID=
        ;;
    wall)
        VESK_TRACE=1 ui_start_game "$(bundled 3)" --record "$demo" || exit 1
        start
        hold_until w x ">" 4.5
        sleep 0.3
        DISPLAY=$UI_INPUT xdotool click 1
        sleep 0.2
        hold_until w x ">" 7
        quit
        ;;
    pits)
        VESK_TRACE=1 ui_start_game "$(bundled 5)" --record "$demo" || exit 1
        start
        ui_nudge 600 0               # from +x to +z
        sleep 0.3
        hold_until a x ">" 3.45      # facing +z, A steps to +x
        hold_until w z ">" 9.7
        sleep 0.4
        ui_nudge 0 -800              # look down
        sleep 0.3
        DISPLAY=$UI_INPUT xdotool click 1
        sleep 0.2
        hold_until w y "<" 1.5       # over the edge and down
        ui_nudge 0 800
        hold_until w z ">" 11.6
        quit
        ;;
    *)
        echo "record.sh: no demo called $name" >&2
        exit 2
        ;;
    esac
    echo "$name: $(grep -c '^tick ' "$demo") ticks, $(grep -c '^result' "$demo") results; ends $(grep '^final' "$demo")"
    cp "$demo" "$out/$name.demo"
done
