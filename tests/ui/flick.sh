# flick.sh -- fast flicks of the pointer in game mode: 40 motions with no spacing, six times
#
#   bash tests/ui/flick.sh BUILD_DIR SOURCE_DIR
#
# Not part of the check: the X server may merge the warp that recentres the pointer with
# motions queued around it, and what is lost then depends on timing, so the result varies
# from run to run. It reproduces what is still lost, for work on raw pointer motion.
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
GAME_TITLE="Spaceman Vesk in Escape from Droon (press Escape for pause and game menu)"
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
heading() { ui_trace_value heading; }

# --- a fast flick: 40 motions with no spacing turn by all of them while they stay inside
# the window. A burst that would take the pointer past the window's edge (the centre x 400
# is 399 px from the right edge, 400 from the left) before a warp brings it back is cut
# there: 40 x 15 px turns at least 399 px' worth, at most all 600.
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
for row in "9 360 360" "-9 -360 -360" "5 200 200" "-5 -200 -200" "15 399 600" "-15 -400 -600"; do
    read -r step least most <<<"$row"
    h0=$(heading)
    xdotool $(for i in $(seq 40); do echo mousemove_relative -- "$step" 0; done)
    sleep 1
    turned=$(awk -v h="$h0" -v n="$(heading)" 'BEGIN { printf "%.2f", (n - h) / 0.15 }')
    ui_check "a flick of 40 x $step px turns by $least to $most px (got $turned px)" \
        awk -v t="$turned" -v a="$least" -v b="$most" 'BEGIN { if (a > b) { x = a; a = b; b = x }; exit !(t >= a - 1 && t <= b + 1) }'
done

ui_finish
