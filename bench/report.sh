#!/bin/bash
# report.sh -- docs/PERFORMANCE.md from the results bench/run.sh leaves in BUILD/bench-results
#
#   bash bench/report.sh RESULTS_DIR OUTPUT.md
set -u
R=$1
OUTMD=$2

# val FILE NAME FIELD: one field of a Google Benchmark result, the median of
# the repetitions when there are several; empty when missing.
val()
{
    local n=${2%_median}
    jq -r --arg n "$n" --arg f "$3" \
        '[.benchmarks[] | select(.name == $n + "_median" or (.name == $n and .run_type == "iteration"))][0][$f] // empty' \
        "$R/$1.json"
}
# ratio A B [DIGITS]
ratio() { awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { if (a == "" || b == "" || b + 0 == 0) print "n/a"; else printf "%.*f", d, a / b }'; }
fmt() { awk -v a="$1" -v d="${2:-2}" 'BEGIN { if (a == "") print "n/a"; else printf "%.*f", d, a }'; }
mbs() { awk -v a="$1" 'BEGIN { if (a == "") print "n/a"; else printf "%.0f", a / 1048576 }'; }

renderer=$(sed -n 's/^renderer //p' "$R/frames.txt")
cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1)
load=$(cut -d' ' -f1-3 /proc/loadavg)
note=$(cat "$R/before-note.txt" 2>/dev/null)

{
cat <<HEAD
# Performance

Measured by \`make bench\` (bench/run.sh) on $(date -u +%Y-%m-%d): $(nproc) cores, ${cpu:-unknown CPU},
renderer "${renderer:-unknown}", load average at the end of the run $load.
The machine may be shared with other work, so absolute times are noisy; every
figure is set beside a baseline measured in the same run, and the ratio is
what to compare. Kernel figures are medians of the repetitions.

To reproduce: \`make bench\` (builds the Release tree \`build-bench\`, the
bundled dungeon, starts its own Xvfb and rewrites this page); the sizes
default to \`make bench FRAMES=3000 PROFILED=500 REPS=3 STARTS=9\`, and this
page was made with \`${SIZES:-those}\`. Raw results stay in
\`build-bench/bench-results/\`. Benchmarks are never run as tests.

## Visibility search

ns per cell of \`Level::sortcubes\` into kept storage, beside two plain passes
over the same level: *flags* copies the flag byte of every cell into a work
byte and reads and writes that byte again; *queue* fills a state byte per
cell, writes every cell through the queue, reads it back and reads its flag.
Target: at most about 4 times the plain pass, and 10^6 cells within 11 ms.

| level | cells | search ns/cell | flags ns/cell | queue ns/cell | search / flags | search / queue | search time |
|---|---|---|---|---|---|---|---|
HEAD
for shape in room crowdedroom maze; do
    for side in 10 22 46 100; do
        s=$(val visibility "BM_search_$shape/${side}_median" ns_per_cell)
        base=$shape; [ "$shape" = crowdedroom ] && base=room
        p=$(val visibility "BM_plain_$base/${side}_median" ns_per_cell)
        q=$(val visibility "BM_plainqueue_$base/${side}_median" ns_per_cell)
        cells=$(val visibility "BM_search_$shape/${side}_median" cells)
        t=$(val visibility "BM_search_$shape/${side}_median" real_time)
        echo "| $shape | $(fmt "$cells" 0) | $(fmt "$s") | $(fmt "$p") | $(fmt "$q") | $(ratio "$s" "$p" 1) | $(ratio "$s" "$q" 1) | $(awk -v t="$t" 'BEGIN { printf "%.3f ms", t / 1000 }') |"
    done
done

cat <<HEAD

## Level decoding

\`Level::decode_level\` with every check, on caves of side 10 to 100 made by
our own writer (a quarter of the cells solid, charges, steps and guards). The
plain reads of the same bytes: *sum* adds up the in-memory bytes, *copy*
memcpys them into a reused buffer, *reread* opens the cached file and reads it
into a reused buffer, *freshread* opens it and reads it into fresh memory (what
any loader must do, and what the game's loader does). *load_level* is the
game's whole loader (freshread plus decode). MB/s; the ratios are decode's
throughput over each plain read's. Target: decode at least a third of the plain
read's throughput.

| cells | file bytes | decode | load_level | sum | copy | reread | freshread | decode/sum | decode/copy | decode/reread | decode/freshread | load_level/freshread |
|---|---|---|---|---|---|---|---|---|---|---|---|---|
HEAD
for side in 10 22 46 100; do
    g() { val levelfile "BM_$1/${side}_median" bytes_per_second; }
    d=$(g decode); l=$(g load_level); s=$(g plain_sum); c=$(g plain_copy); r=$(g plain_reread); f=$(g plain_freshread)
    echo "| $(fmt "$(val levelfile "BM_decode/${side}_median" cells)" 0) | $(fmt "$(val levelfile "BM_decode/${side}_median" bytes)" 0) | $(mbs "$d") | $(mbs "$l") | $(mbs "$s") | $(mbs "$c") | $(mbs "$r") | $(mbs "$f") | $(ratio "$d" "$s") | $(ratio "$d" "$c") | $(ratio "$d" "$r") | $(ratio "$d" "$f") | $(ratio "$l" "$f") |"
done

cat <<HEAD

## World update

\`Level::update\` for one 11 ms frame in a hall with N guards and N charges,
on a small grid (66 x 5 x 66) and a big one (450 x 5 x 450, about 10^6
cells). The cost should follow the movers, not the grid: compare the two
grids at the same N (ratio near 1) and the time per mover across N.

| guards + charges | small grid us | big grid us | big / small | ns per mover (small) | ns per mover (big) |
|---|---|---|---|---|---|
HEAD
for n in 0 1 100 1000; do
    a=$(val update "frame/side:66/guards:${n}_median" real_time)
    b=$(val update "frame/side:450/guards:${n}_median" real_time)
    echo "| $n + $n | $(fmt "$a" 2) | $(fmt "$b" 2) | $(ratio "$b" "$a") | $(fmt "$(val update "frame/side:66/guards:${n}_median" ns_per_mover)" 0) | $(fmt "$(val update "frame/side:450/guards:${n}_median" ns_per_mover)" 0) |"
done

cat <<HEAD

The same update with 1,000 and 16,000 guards packed into one cell of a hall
(see Crowds below), the player four cells away: every guard overlaps others
and goes home each frame, so the cost is the gathering alone.

| guards in one cell | update us | ns per guard |
|---|---|---|
HEAD
for n in 1000 16000; do
    echo "| $n | $(fmt "$(val update "crowd/guards:${n}_median" real_time)" 1) | $(fmt "$(val update "crowd/guards:${n}_median" ns_per_guard)" 0) |"
done

cat <<HEAD

## Collision::deflect

One deflect of a player-sized box among k unit boxes, ns per obstacle, beside
a plain pass that reads every obstacle's box once.

| obstacles | deflect ns/obstacle | plain ns/obstacle | ratio |
|---|---|---|---|
HEAD
for k in 1 8 64 512; do
    d=$(val collision "BM_deflect/${k}_median" ns_per_obstacle)
    p=$(val collision "BM_plain_boxes/${k}_median" ns_per_obstacle)
    echo "| $k | $(fmt "$d") | $(fmt "$p") | $(ratio "$d" "$p" 1) |"
done

frames=$(awk '/^frame/ { sub(/^n=/, "", $4); print $4; exit }' "$R/frames.txt")
barep99=$(awk '/^bare/ { for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "p99") print kv[2] } }' "$R/frames.txt")
baremed=$(awk '/^bare/ { for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "median") print kv[2] } }' "$R/frames.txt")
barecpu=$(awk '/^bare/ { for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "cpu") print kv[2] } }' "$R/frames.txt")
# field FILE LINEKIND NAME: NAME=V of the first line starting with LINEKIND
field() { awk -v k="$2" -v n="$3" '$1 == k { for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == n) { print kv[2]; exit } } }' "$1"; }
floormed=$(field "$R/frames.txt" floor median)
floorp99=$(field "$R/frames.txt" floor p99)
floorcpu=$(field "$R/frames.txt" floor cpu)
floormain=$(field "$R/frames.txt" floor main)
cat <<HEAD

## Frames

bench/framebench_tk.cpp opens the game's 800 x 600 Togl area and, on each
bundled level and on a hall of 100 x 12 x 100 cells with a stone pillar in
every fourth cell both ways (*hall*, made in memory by bench/benchlevels.h),
runs ${frames:-?} frames of a scripted walk (keys, turns, a jump), each the
game's own \`Game::step\` (dt 0.011) and \`Game::render\` with the buffer swap
and a \`glFinish\`, lighting and textures on. Times in ms, update plus
drawing. The baseline, measured in the same run, is the **bare frame**:
clearing, the status panels, the swap and the finish with no level (median
$(fmt "$baremed" 3) ms, p99 $(fmt "$barep99" 3) ms); *p99 / bare* is each
p99 as a multiple of the bare frame's p99. *cpu* is the
median CPU time of the whole process per frame (the renderer's threads
included; bare frame $(fmt "$barecpu" 3) ms): the work a frame costs, which
other load on a shared machine stretches far less than the wall-clock
times. *main* is the part of it spent on the game's own thread (the game's
code and Mesa's front end: state, matrices, vertices, binning), the rest being
llvmpipe's rasterizing threads; the floor frame's is $(fmt "$floormain" 3) ms.

The **floor frame**, also measured in the same run, is what no frame of the
game can go below on this renderer: the bare frame plus every pixel of the 3D
view touched once with the game's shading (one quad filling the view, the
stone texture with the game's trilinear mipmap filtering, lit as the walls
are, exponential fog, depth test; median $(fmt "$floormed" 3) ms, p99
$(fmt "$floorp99" 3) ms, cpu $(fmt "$floorcpu" 3) ms). *÷ floor* are the
median, the p99 and the CPU time as multiples of the floor frame's. The aim:
at most 1.5 times the floor on every bundled level, 2 times on the hall
(mono). *met (median)* judges the wall-clock median; *met (cpu)* the CPU time
per frame, which other work on a shared machine stretches far less (on a
loaded machine the wall-clock figures of the floor and of the levels are
stretched by different amounts, and the CPU ratio is the one to trust). The
p99 beside them shows the spikes. The absolute targets of earlier runs (p99 under 6 ms) are
withdrawn: on this renderer they lie below the floor. The shares come from further frames with the render path's probe set,
which finishes the GL work at the end of each section (*setup*: clear,
lights and matrices; *visibility*: the search; *opaque* and *translucent*:
the two passes; *overlay*: state reset; *panels*: the status panels;
*swap*: the buffer swap and final finish), as percent of the drawing time.

| level | mode | median | p95 | p99 | max | p99 / bare | cpu | cpu / bare | median ÷ floor | p99 ÷ floor | cpu ÷ floor | main | aim | met (median) | met (cpu) | update median | visibility % | opaque % | translucent % | panels % | setup % | overlay % | swap % |
|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|
HEAD
awk -v bare="$barep99" -v barecpu="$barecpu" -v fmed="$floormed" -v fp99="$floorp99" -v fcpu="$floorcpu" '
    function r(a, b) { return (b + 0 > 0 && a != "") ? sprintf("%.2f", a / b) : "n/a" }
    /^frame/ {
        for (i = 4; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
        aim = ($3 != "mono") ? "-" : (($2 == "hall") ? 2 : 1.5)
        met = (aim == "-" || fmed + 0 <= 0) ? "-" : ((v["median"] / fmed <= aim) ? "yes" : "no")
        cmet = (aim == "-" || fcpu + 0 <= 0) ? "-" : ((v["cpu"] / fcpu <= aim) ? "yes" : "no")
        ratio = (bare + 0 > 0) ? sprintf("%.1f", v["p99"] / bare) : "n/a"
        cratio = (barecpu + 0 > 0 && v["cpu"] != "") ? sprintf("%.1f", v["cpu"] / barecpu) : "n/a"
        printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", $2, $3,
            v["median"], v["p95"], v["p99"], v["max"], ratio, v["cpu"], cratio, r(v["median"], fmed), r(v["p99"], fp99),
            r(v["cpu"], fcpu), (v["main"] == "" ? "n/a" : v["main"]), aim, met, cmet, v["update"],
            v["visibility"], v["opaque"], v["translucent"], v["panels"], v["setup"], v["overlay"], v["swap"] }' "$R/frames.txt"

if [ -s "$R/demos.txt" ]; then
    cat <<HEAD

## Demos

Real play instead of the scripted walk: recorded demos replayed by the game
itself with \`vesk DUNGEON --timedemo DEMO\` in the same session as the
frames above, every recorded tick played through the frame driver and drawn
as soon as the frame before is finished (no 11 ms timer, no sound device
opened: the drawing is timed, not the mixer). A frame is the tick's inputs,
\`Game::advance\` of its recorded time, \`Game::render\`, the swap and a
\`glFinish\`; *cpu* is the whole process's CPU time over all frames. The
demos: the autoplayer's win of the city (level 12, the last), written by
\`autoplay --dungeon DUNGEON --level 11 --demo FILE\` (steady pace off, one
20 ms step a tick), and the plays kept in
tests/demos, recorded with the keys in the game (their dungeons as
tests/demos/record.sh makes them). The same aim as for the levels: a median
of at most 1.5 times the floor frame's.

| demo | what | frames | median | p95 | p99 | cpu | median ÷ floor | p99 ÷ floor | cpu ÷ floor | met (median) | met (cpu) |
|---|---|---|---|---|---|---|---|---|---|---|---|
HEAD
    awk -F'|' -v fmed="$floormed" -v fp99="$floorp99" -v fcpu="$floorcpu" '
        function r(a, b) { return (b + 0 > 0 && a != "") ? sprintf("%.2f", a / b) : "n/a" }
        NF >= 3 {
            split($3, w, " ")
            n = w[2]; med = w[5]; p95 = w[8]; p99 = w[11]; cpu = w[14]
            if (w[1] != "timedemo:") { printf "| %s | %s | failed: %s | | | | | | | | | |\n", $1, $2, $3; next }
            printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", $1, $2, n, med, p95, p99, cpu,
                r(med, fmed), r(p99, fp99), r(cpu, fcpu), (fmed + 0 > 0 && med / fmed <= 1.5) ? "yes" : "no",
                (fcpu + 0 > 0 && cpu / fcpu <= 1.5) ? "yes" : "no" }' "$R/demos.txt"
fi

if [ -s "$R/frames-before.txt" ]; then
    bbare=$(awk '/^bare/ { for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "p99") print kv[2] } }' "$R/frames-before.txt")
    bbarecpu=$(awk '/^bare/ { for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "cpu") print kv[2] } }' "$R/frames-before.txt")
    cat <<HEAD

### Before and after

The same benchmark, built from ${note:-another build}, run in the same session right after the figures above, with its own
bare frame (p99 $(fmt "$bbare" 3) ms, cpu $(fmt "$bbarecpu" 3) ms). Since the
machine is shared, compare the ratios to each run's bare frame and the CPU
times rather than the wall-clock milliseconds. The two runs are a quarter of
an hour or more apart, and a change of the machine's load between them moves
every row alike: run the two builds in turns before reading a few percent
into them.

| level | mode | median before | median after | p99 before | p99 after | p99 / bare before | p99 / bare after | cpu before | cpu after | cpu after / before |
|---|---|---|---|---|---|---|---|---|---|---|
HEAD
    awk -v bare="$barep99" -v bbare="$bbare" '
        /^frame/ {
            for (i = 4; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
            key = $2 " " $3
            if (FILENAME ~ /before/) { bmed[key] = v["median"]; bp99[key] = v["p99"]; bcpu[key] = v["cpu"] }
            else { order[++n] = key; amed[key] = v["median"]; ap99[key] = v["p99"]; acpu[key] = v["cpu"] }
        }
        END {
            for (i = 1; i <= n; i++) {
                k = order[i]; split(k, lm, " ")
                if (!(k in bp99)) continue
                printf "| %s | %s | %s | %s | %s | %s | %.1f | %.1f | %s | %s | %s |\n", lm[1], lm[2], bmed[k], amed[k],
                    bp99[k], ap99[k], bp99[k] / bbare, ap99[k] / bare, bcpu[k], acpu[k],
                    (bcpu[k] + 0 > 0) ? sprintf("%.2f", acpu[k] / bcpu[k]) : "n/a"
                if (lm[1] != "hall") {
                    levels[lm[2]]++
                    if (acpu[k] > bcpu[k]) { up[lm[2]]++; which[lm[2]] = which[lm[2]] (up[lm[2]] > 1 ? ", " : "") lm[1] }
                }
            }
            printf "\nCPU per frame higher after than before on %d of %d bundled levels in mono (%s) and on %d of %d in stereo (%s).\n",
                up["mono"], levels["mono"], which["mono"] == "" ? "none" : which["mono"],
                up["stereo"], levels["stereo"], which["stereo"] == "" ? "none" : which["stereo"]
        }' "$R/frames.txt" "$R/frames-before.txt"
fi

cat <<HEAD

## Sound

bench/soundbench_tk.cpp runs the game's tick (\`Game::advance\` of the time
measured, \`Game::render\` and the swap, then the 11 ms timer) on two levels
with seven guards: the city (level 12, walked as in play) and *crowd* (seven
guards within eight cells of Vesk). Blocks of frames with the sound device
closed, as "sound off" leaves it, and open, every tick's report and the
guards handed to \`Sound::hear\`, taken in turns; OpenAL Soft's null driver
mixes everything as a sound card would be fed and drops it. *cpu* is the
process's CPU time per frame, every thread (Mesa's, and OpenAL's mixer)
counted; *sound's own* is the CPU time of \`Sound::hear\` and of the threads
OpenAL started, per frame. Medians over the rounds (the whole-process
*on / off* is the median of each round's ratio). *guards* is how many are
heard from the start. Target: sound on within 3 % of sound off, held to
sound's own time against the frame with sound off, since on a shared machine
the whole process's time moves by more than that from one block to the next.

| level | guards heard | cpu off ms | cpu on ms | on / off (whole process) | sound's own ms | own / off | met |
|---|---|---|---|---|---|---|---|
HEAD
awk '/^sound/ {
        for (i = 3; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
        printf "| %s | %s | %s | %s | %s | %s | %.1f %% | %s |\n", $2, v["guards"], v["off"], v["on"], v["ratio"],
            v["own"], 100 * v["share"], (v["share"] + 0 <= 0.03) ? "yes" : "no" }' "$R/sound.txt"
# crowdfield FILE GUARDS VIEW KEY: one figure of a crowdbench line.
crowdfield()
{
    [ -s "$1" ] || return 0
    awk -v g="$2" -v v="$3" -v k="$4" '$1 == "crowd" && $2 == g && $3 == v {
        for (i = 4; i <= NF; i++) { split($i, kv, "="); if (kv[1] == k) print kv[2] } }' "$1"
}
crowdn=$(awk '$1 == "crowd" && $2 == 1000 { sub(/^n=/, "", $4); print $4; exit }' "$R/crowd.txt")
crowdm=$(awk '$1 == "crowd" && $2 == 16000 { sub(/^n=/, "", $4); print $4; exit }' "$R/crowd.txt")
cat <<HEAD

## Crowds

bench/crowdbench_tk.cpp: 1,000 and 16,000 guards packed into one cell of a
hall of 12 x 5 x 48 cells (\`benchlevels::crowdhall\`: each overlaps others,
goes home every frame and stays), the player standing four cells from them
facing them (*in-view*), at the same place facing away (*behind*), and 24
cells from them facing them, past the fog's reach (*past-the-fog*). Each case
is $crowdn frames ($crowdm for 16,000) of \`Game::step\` (dt 0.011) and
\`Game::render\` with the swap and a \`glFinish\` in the 800 x 600 area,
lighting and textures on. Medians in ms: *update* the step alone, *frame* the
whole frame, *cpu* the process's CPU time per frame (all threads).
HEAD
if [ -s "$R/crowd-before.txt" ]; then
    cat <<HEAD
*Before* is the same benchmark built from ${note:-another build}, run right
after in the same session.

| guards | view | update before | update after | update before / after | frame before | frame after | frame before / after | cpu before | cpu after |
|---|---|---|---|---|---|---|---|---|---|
HEAD
    for n in 1000 16000; do
        for v in in-view behind past-the-fog; do
            ub=$(crowdfield "$R/crowd-before.txt" $n $v update); ua=$(crowdfield "$R/crowd.txt" $n $v update)
            fb=$(crowdfield "$R/crowd-before.txt" $n $v frame); fa=$(crowdfield "$R/crowd.txt" $n $v frame)
            cb=$(crowdfield "$R/crowd-before.txt" $n $v cpu); ca=$(crowdfield "$R/crowd.txt" $n $v cpu)
            echo "| $n | $v | $(fmt "$ub" 3) | $(fmt "$ua" 3) | $(ratio "$ub" "$ua" 0) | $(fmt "$fb" 1) | $(fmt "$fa" 1) | $(ratio "$fb" "$fa" 1) | $(fmt "$cb" 1) | $(fmt "$ca" 1) |"
        done
    done
else
    cat <<HEAD

| guards | view | update | frame | cpu | slowest frame |
|---|---|---|---|---|---|
HEAD
    for n in 1000 16000; do
        for v in in-view behind past-the-fog; do
            echo "| $n | $v | $(fmt "$(crowdfield "$R/crowd.txt" $n $v update)" 3) | $(fmt "$(crowdfield "$R/crowd.txt" $n $v frame)" 1) | $(fmt "$(crowdfield "$R/crowd.txt" $n $v cpu)" 1) | $(fmt "$(crowdfield "$R/crowd.txt" $n $v max)" 1) |"
        done
    done
fi

game=$(awk '$1 == "game" { print $2 }' "$R/startup.txt" | sort -n | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)] }')
bare=$(awk '$1 == "bare" { print $2 }' "$R/startup.txt" | sort -n | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)] }')
runs=$(grep -c '^game' "$R/startup.txt")
cat <<HEAD

## Start-up

Process start to the first frame drawn and finished: the game itself
(\`VESK_EXIT_AFTER_FIRST_FRAME=1 vesk Dungeon\`, which exits right after its
first frame is on screen) against bench/baretogl_tk.cpp, a bare Togl area of
the same size and options that draws one cleared frame and exits. Median of
$runs starts each, taken in turns. Target: at most twice the bare window.

| game ms | bare Togl ms | game / bare | met |
|---|---|---|---|
| $(fmt "$game" 1) | $(fmt "$bare" 1) | $(ratio "$game" "$bare") | $(awk -v a="$game" -v b="$bare" 'BEGIN { print (b > 0 && a / b <= 2) ? "yes" : "no" }') |
HEAD
} > "$OUTMD"

cat >> "$OUTMD" <<'NOTES'

## Notes

- Decoding builds a 96-byte cell record with three lists per cell, about four
  times the bytes of the file, so it writes far more memory than any plain
  read of the file touches; at 10^6 cells the fresh pages of the cell array
  (faults and zeroing) are a large part of it. A third of a cached read's
  throughput would need a compact cell layout (flags and wall kinds in a few
  bytes, object lists in side arrays), a change of the level record every
  module shares.
- Walls: the cubes and single faces wholly outside the view volume or
  beyond the fog's reach (a depth of 17) are skipped, only the faces that
  can face the eye are drawn, and a run of faces between two objects sets colour, materials and
  texture only where they change. On llvmpipe each change of the materials
  made the renderer compare and copy its 64 KiB constant buffer for the next
  draw, a third of the main thread's time. tests/ui/test_pixels.sh checks,
  view by view, that this gives the very pixels of drawing every listed cube
  face by face with all its state calls.
- Hidden things (issue 38): a 160 x 120 depth buffer on the CPU, filled by
  the opaque pass with the faces it draws of solid cubes (each only in the
  texels it covers wholly, a pixel to spare, at its farthest corner's
  depth), skips a cube, guard or object whose screen rectangle lies wholly
  behind it (docs/DESIGN.md, Drawing). Of the changes measured in the
  before-and-after table it is the only one that touches a frame: the
  dungeon digest changes the start-up alone, the floor frame's light is the
  renderer's own and the same. Each unit face counts alone, so the texels on
  the seam between two faces hide nothing; a wall far off, whose faces span
  a few texels, hides little. Merging the drawn faces of one plane would
  close the seams, but it would rest on the two faces' shared edge being
  drawn without a crack, and the faces are drawn under different matrices
  turned in float: not a promise the pixel test could hold.
- What is left is mostly the rasterizer's fragment work (about three
  quarters of all CPU time on the city level, in llvmpipe's two threads).
  Sending the faces in vertex arrays with corners computed from the cell
  instead of a matrix per face would halve the main thread's rest, but it
  moves pixels: Mesa turns the matrix in float (cos 90 is -4e-8), and the
  exact corners differ in the last bits, which changed 300 to 500 pixels of
  most views by one or two colour steps. The picture must not change, so the
  faces keep their matrices.
- Crowds: each guard's update gets only the boxes that can act on it, and
  one guard that meets another decides alone, so a crowd packed into one cell
  costs its guards a few hundred nanoseconds each instead of a pass over the
  whole crowd each. Guards and objects wholly outside the view or past the
  fog are not drawn. A crowd in view is still drawn figure by figure, and that
  is nearly all of its frame on llvmpipe. The occlusion buffer takes only
  solid cubes' faces as occluders, so a crowd in the open still draws every
  figure; skipping the figures hidden behind nearer figures would need their
  outlines as occluders, which a figure's box cannot conservatively give.
- When the machine is loaded, the wall-clock p99s (and the bare frame's, so
  their ratio too) measure mostly the other work; the CPU time per frame is
  the figure to set side by side across runs.
- Start-up and memory: the save's dungeon digest is taken from the bytes
  the loader read (`Level::load_newgame`), no longer by reading every
  level file a second time (1.7 MB for the bundled dungeon). Measured by
  hand on 13 December 2026 beside this page's run (load about 20 on the
  two cores), five starts of each in turns under /usr/bin/time: the
  largest resident set was 127.3 MB after, 127.5 MB before and 78.0 MB for
  the bare Togl window (1.63 times); the start times (medians 5.3 s after,
  4.9 s before, 2.8 s bare) measured the load, not the game. Neither aim
  (1.5 times the bare window for both) is shown met; the rest of the
  start-up and the memory were not profiled.
- What stands between a level and the floor frame: the floor touches each
  pixel of the view once with two big triangles; a level's view is many
  small faces, each with its own matrix, begin/end and vertex calls on the
  main thread, each rasterized in full where it is drawn (faces behind
  nearer ones too: the depth test rejects their fragments early, but
  llvmpipe still bins and tests them), plus the guards' figures and the
  objects. The occlusion buffer now drops the cubes and things wholly
  behind nearer walls, but what it cannot prove hidden is still drawn: the
  seams between unit faces (above) leave most of a far wall's texels
  uncovered, and a face seen from close by but crossing the near plane
  hides nothing. In the run of 13 December 2026 (issue 38) the CPU per
  frame met the aim in mono on the levels of rows 0 to 6, 8 and 10 and
  missed it on rows 7 (1.59), 9 (2.28) and 11 (1.92, the city) and on the
  hall (2.76 against 2); the profiled frames put the opaque pass at 84 to
  89 % of the drawing on those four, the visibility search at 1 % or less.
  The levels nearest the floor are the small rooms; the farthest are the
  big open ones.
NOTES
