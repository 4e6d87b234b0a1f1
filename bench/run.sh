#!/bin/bash
# run.sh -- builds and runs every benchmark and writes docs/PERFORMANCE.md (what `make bench` does)
#
#   bash bench/run.sh BUILD_DIR SOURCE_DIR
#
# The kernels (Google Benchmark, medians of REPS runs) and, under a private
# Xvfb with Mesa's llvmpipe, the frame benchmark on every bundled level, a
# crowd packed into one cell (crowdbench), the start-up time of the game
# against a bare Togl window, recorded demos timed by the game (--timedemo),
# and what sound costs a frame. FRAMES, PROFILED, REPS, STARTS, CROWDFRAMES,
# SOUNDFRAMES and SOUNDROUNDS set the sizes. BEFORE, when set, names a second
# framebench (another build, say of the commit before a change) run in the
# same session right after this one, for a before-and-after table, and
# BEFORE_NOTE says what it was built from; CROWD_BEFORE likewise names a
# second crowdbench. Figures are quoted as ratios to baselines measured in the
# same run, since the machine may be shared.
set -u
BUILD=$(cd "$1" && pwd) || exit 1
SRC=$(cd "$2" && pwd) || exit 1
FRAMES=${FRAMES:-3000}
PROFILED=${PROFILED:-500}
REPS=${REPS:-3}
STARTS=${STARTS:-9}
SOUNDFRAMES=${SOUNDFRAMES:-250}
SOUNDROUNDS=${SOUNDROUNDS:-6}
CROWDFRAMES=${CROWDFRAMES:-30}
OUT=$BUILD/bench-results
mkdir -p "$OUT"

cmake --build "$BUILD" --target benchmarks || exit 1
rm -rf "$BUILD/Dungeon"
"$BUILD/vesk-dungeon" build "$SRC/data" "$BUILD/Dungeon" > "$OUT/dungeon.log" || exit 1

for b in visibility levelfile update collision; do
    echo "== ${b}_bench" >&2
    "$BUILD/bench/${b}_bench" --benchmark_out="$OUT/$b.json" --benchmark_out_format=json \
        --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true >&2 || exit 1
done

# A private display, stopped by its pid when the script ends.
XVFB_PID=
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; }
trap cleanup EXIT
for n in $(seq 90 140); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
    Xvfb :$n -screen 0 1024x768x24 -nolisten tcp > "$OUT/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
        DISPLAY=:$n xdpyinfo > /dev/null 2>&1 && break
        sleep 0.1
    done
    if DISPLAY=:$n xdpyinfo > /dev/null 2>&1; then export DISPLAY=:$n; break; fi
    kill "$XVFB_PID" 2>/dev/null
    XVFB_PID=
done
[ -n "$XVFB_PID" ] || { echo "run.sh: no Xvfb display" >&2; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
# The game's defaults, whatever options the user keeps in ~/.config/vesk, and a
# new game, whatever game the user keeps in ~/.local/state/vesk.
export XDG_CONFIG_HOME="$OUT/config" XDG_STATE_HOME="$OUT/state"
# Sound through OpenAL Soft's null driver: mixed in full and dropped, the same
# work whether the machine has a sound card or none.
printf '[general]\ndrivers=null\n' > "$OUT/alsoft.conf"
export ALSOFT_CONF="$OUT/alsoft.conf"

echo "== framebench" >&2
(cd "$BUILD/Dungeon" && "$BUILD/bench/framebench" "$BUILD/Dungeon" "$FRAMES" "$PROFILED") > "$OUT/frames.txt" || exit 1
rm -f "$OUT/frames-before.txt"
if [ -n "${BEFORE:-}" ]; then
    echo "== framebench before ($BEFORE)" >&2
    (cd "$BUILD/Dungeon" && "$BEFORE" "$BUILD/Dungeon" "$FRAMES" "$PROFILED") > "$OUT/frames-before.txt" || exit 1
fi

# Demos timed by the game itself: the autoplayer's wins written now on this
# dungeon, and the kept plays of tests/demos on the dungeons they were recorded on.
echo "== timedemo" >&2
cmake --build "$BUILD" --target autoplay >&2 || exit 1
D=$OUT/demos
rm -rf "$D"
mkdir -p "$D"
"$BUILD/vesk-dungeon" build "$SRC/tests/fixtures/dungeon-src" "$D/fixture" > /dev/null || exit 1
onelevel() { mkdir -p "$D/level$1" && cp -r "$BUILD/Dungeon/Data" "$D/level$1/" && cp "$BUILD/Dungeon/level$1" "$D/level$1/level0"; }
onelevel 2
onelevel 4
: > "$OUT/demos.txt"
timedemo()
{
    local name=$1 what=$2 dungeon=$3 demo=$4 line
    line=$("$BUILD/vesk" "$dungeon" --timedemo "$demo" 2>"$D/$name.err" | tail -n 1)
    [ -n "$line" ] || line="$(head -n 1 "$D/$name.err")"
    echo "$name|$what|$line" >> "$OUT/demos.txt"
}
# From the last level on, the autoplayer plays that level alone to the win.
"$BUILD/tests/autoplay/autoplay" --dungeon "$BUILD/Dungeon" --level 11 --demo "$D/city.demo" > "$D/city.log" ||
    echo "run.sh: the autoplayer did not win the city" >&2
timedemo city "the autoplayer's win of level 12, the city" "$BUILD/Dungeon" "$D/city.demo"
timedemo wall "kept: a shot through the wall, level 3" "$D/level2" "$SRC/tests/demos/wall.demo"
timedemo pits "kept: to the grating and down, level 5" "$D/level4" "$SRC/tests/demos/pits.demo"
timedemo corridor "kept: the fixture corridor walked to its teleporter" "$D/fixture" "$SRC/tests/demos/corridor.demo"

echo "== soundbench" >&2
(cd "$BUILD/Dungeon" && "$BUILD/bench/soundbench" "$BUILD/Dungeon" "$SOUNDFRAMES" "$SOUNDROUNDS") > "$OUT/sound.txt" || exit 1
echo "== crowdbench" >&2
(cd "$BUILD/Dungeon" && "$BUILD/bench/crowdbench" "$CROWDFRAMES") > "$OUT/crowd.txt" || exit 1
rm -f "$OUT/crowd-before.txt"
if [ -n "${CROWD_BEFORE:-}" ]; then
    echo "== crowdbench before ($CROWD_BEFORE)" >&2
    (cd "$BUILD/Dungeon" && "$CROWD_BEFORE" "$CROWDFRAMES") > "$OUT/crowd-before.txt" || exit 1
fi
printf '%s\n' "${BEFORE_NOTE:-}" > "$OUT/before-note.txt"

# Start-up: process start to the first frame finished, game and bare window
# taken in turns so that both see the same load; the median of each.
echo "== start-up" >&2
: > "$OUT/startup.txt"
for i in $(seq "$STARTS"); do
    t0=$EPOCHREALTIME
    VESK_EXIT_AFTER_FIRST_FRAME=1 "$BUILD/vesk" "$BUILD/Dungeon" > /dev/null 2>&1 || echo "game start failed" >&2
    t1=$EPOCHREALTIME
    "$BUILD/bench/baretogl" > /dev/null 2>&1 || echo "bare start failed" >&2
    t2=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN { printf "game %.1f\nbare %.1f\n", (b - a) * 1000, (c - b) * 1000 }' \
        >> "$OUT/startup.txt"
done

SIZES="FRAMES=$FRAMES PROFILED=$PROFILED REPS=$REPS STARTS=$STARTS" \
    bash "$SRC/bench/report.sh" "$OUT" "$SRC/docs/PERFORMANCE.md" || exit 1
echo "wrote $SRC/docs/PERFORMANCE.md" >&2
