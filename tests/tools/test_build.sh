#!/usr/bin/env bash
# test_build.sh -- vesk-dungeon build, map, icon and sounds: what they write, and how sources fail
set -euo pipefail
BUILD=$1 SRC=$2
tool=$BUILD/vesk-dungeon
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# The fixture source makes a two-level dungeon with all 22 images.
"$tool" build "$SRC/tests/fixtures/dungeon-src" "$tmp/d1" > "$tmp/out" || fail "build of the fixture source"
for f in level0 level1; do [ -s "$tmp/d1/$f" ] || fail "no $f"; done
[ ! -e "$tmp/d1/level2" ] || fail "a third level from two sources"
grep -q '^level0 <- 1-corridor.lvl: 15 x 4 x 5, 9 charges, 1 bribes, 1 teleporters, 1 guards$' "$tmp/out" ||
    fail "summary of level0: $(cat "$tmp/out")"
# The titles of the sources, for the game's Levels menu.
[ "$(cat "$tmp/d1/titles")" = "$(printf 'level0 Corridor\nlevel1 Platform')" ] || fail "titles: $(cat "$tmp/d1/titles")"
n=0
for name in stone blocks tiles slimepuddle vesk bars step charge bribe teleporter guard; do
    for f in "$name.ppm" "${name}_grey.ppm"; do
        [ "$(head -c 15 "$tmp/d1/Data/$f")" = "$(printf 'P6\n128 128\n255\n')" ] || fail "$f header"
        [ "$(stat -c %s "$tmp/d1/Data/$f")" -eq $((15 + 128 * 128 * 3)) ] || fail "$f size"
        n=$((n + 1))
    done
done
# And the 15 sounds the game plays: WAVE, 16-bit PCM, mono, 44100 a second.
sounds="shot wasted matterback charge ninth bribe teleport footstep land jump guard caught levelwon gamewon gamelost"
for name in $sounds; do
    f=$tmp/d1/Data/$name.wav
    [ "$(head -c 4 "$f")" = RIFF ] && [ "$(dd if="$f" bs=1 skip=8 count=8 2>/dev/null)" = "WAVEfmt " ] || fail "$name.wav header"
    [ "$(od -An -tu2 -j20 -N4 "$f" | tr -s ' ')" = " 1 1" ] || fail "$name.wav: not PCM mono"
    [ "$(od -An -tu4 -j24 -N4 "$f" | tr -d ' ')" = 44100 ] || fail "$name.wav rate"
    [ "$(stat -c %s "$f")" -gt 4000 ] || fail "$name.wav holds next to nothing"
done
[ "$(ls "$tmp/d1/Data" | wc -l)" -eq 37 ] && [ $n -eq 22 ] || fail "Data should hold exactly the 22 images and 15 sounds"
grep -q '^15 sounds in ' "$tmp/out" || fail "summary of the sounds: $(cat "$tmp/out")"
# The level files start with the game's magic number.
[ "$(head -c 4 "$tmp/d1/level0" | od -An -tx1 | tr -d ' ')" = "8495a6be" ] || fail "level0 magic"

# The same sources give the same bytes; a rebuild drops levels left from a longer dungeon.
mkdir -p "$tmp/d2" && : > "$tmp/d2/level2" && : > "$tmp/d2/level10" && : > "$tmp/d2/levelnotes"
"$tool" build "$SRC/tests/fixtures/dungeon-src" "$tmp/d2" > /dev/null
[ ! -e "$tmp/d2/level2" ] && [ ! -e "$tmp/d2/level10" ] || fail "stale level files kept"
[ -e "$tmp/d2/levelnotes" ] || fail "a file that is not a level was removed"
rm "$tmp/d2/levelnotes"
diff -r "$tmp/d1" "$tmp/d2" > /dev/null || fail "two builds differ"

# A mistake in a source names file, line and column; nothing is written.
mkdir -p "$tmp/bad/levels"
cp "$SRC/tests/fixtures/dungeon-src/levels/1-corridor.lvl" "$tmp/bad/levels/1-good.lvl"
printf 'size 4 3 3\nlayer 1\n####\n#@x#\n####\n' > "$tmp/bad/levels/2-bad.lvl"
if "$tool" build "$tmp/bad" "$tmp/d3" 2> "$tmp/err"; then fail "a bad source was accepted"; fi
grep -q "^$tmp/bad/levels/2-bad.lvl:4:3: unknown cell character 'x'$" "$tmp/err" || fail "error line: $(cat "$tmp/err")"
[ ! -e "$tmp/d3" ] || fail "output written despite the error"
mkdir -p "$tmp/empty/levels"
# A source that compiles but that the game's reader would refuse: bars across the start.
mkdir -p "$tmp/refused/levels"
printf 'size 4 4 3\nlayer 1\n####\n#@.#\n####\nlayer 2\n####\n#..#\n####\nbars xy 1 1 1\n' > "$tmp/refused/levels/1-barred.lvl"
if "$tool" build "$tmp/refused" "$tmp/d5" 2> "$tmp/err"; then fail "a level the game refuses was built"; fi
grep -q "^$tmp/refused/levels/1-barred.lvl: the game would refuse this level: the player's box at the start .* meets the fixed object at (1.5, 1.5, 1.5) filed in cell (1, 1, 1)$" "$tmp/err" ||
    fail "refused level: $(cat "$tmp/err")"
[ ! -e "$tmp/d5" ] || fail "output written for a level the game refuses"
if "$tool" build "$tmp/empty" "$tmp/d4" 2> "$tmp/err"; then fail "no sources was accepted"; fi
grep -q "no level sources" "$tmp/err" || fail "message for no sources: $(cat "$tmp/err")"

# A source's own sounds.txt replaces sounds by name; the others are the game's own.
mkdir -p "$tmp/own/levels"
cp "$SRC/tests/fixtures/dungeon-src/levels/1-corridor.lvl" "$tmp/own/levels/"
printf '# a quieter shot\nsound shot 0.1 peak 0.5\nsine 440\n' > "$tmp/own/sounds.txt"
"$tool" build "$tmp/own" "$tmp/d5" > /dev/null || fail "build with a sounds.txt"
[ "$(stat -c %s "$tmp/d5/Data/shot.wav")" -eq $((44 + 2 * 4410)) ] || fail "the source's own shot (0.1 s)"
cmp -s "$tmp/d1/Data/jump.wav" "$tmp/d5/Data/jump.wav" || fail "the other sounds are the game's own"
"$tool" sounds "$tmp/own" | grep -qx 'shot (0.1 s): sine 440' || fail "sounds lists the source's recipe"
[ "$("$tool" sounds | wc -l)" -eq 15 ] || fail "sounds lists the 15 sounds"
# A mistake in it names file and line; nothing is written. So does a sound the game does not play.
printf 'sound shot 0.1\nsine 440 gain loud\n' > "$tmp/own/sounds.txt"
if "$tool" build "$tmp/own" "$tmp/d6" 2> "$tmp/err"; then fail "a bad recipe was accepted"; fi
grep -qx "$tmp/own/sounds.txt:2: gain 'loud' is not a number" "$tmp/err" || fail "recipe error: $(cat "$tmp/err")"
[ ! -e "$tmp/d6" ] || fail "output written despite the bad recipe"
printf 'sound whistle 0.1\nsine 440\n' > "$tmp/own/sounds.txt"
if "$tool" build "$tmp/own" "$tmp/d6" 2> "$tmp/err"; then fail "a sound the game does not play was accepted"; fi
grep -qx "$tmp/own/sounds.txt:1: the game plays no sound named 'whistle'" "$tmp/err" || fail "unknown sound: $(cat "$tmp/err")"

# Named pipes as the recipes and as a sound to write: each is refused at once
# with the file's name (a timeout turns a hang into a failure), and nothing waits on them.
rm "$tmp/own/sounds.txt" && mkfifo "$tmp/own/sounds.txt"
if timeout 20 "$tool" build "$tmp/own" "$tmp/d7" 2> "$tmp/err"; then fail "a named pipe as the recipes was accepted"; fi
grep -qx "$tmp/own/sounds.txt:0: cannot read the file: not a regular file: a named pipe" "$tmp/err" ||
    fail "recipes as a named pipe: $(cat "$tmp/err")"
rm "$tmp/own/sounds.txt"
mkdir -p "$tmp/d8/Data" && mkfifo "$tmp/d8/Data/jump.wav"
if timeout 20 "$tool" build "$tmp/own" "$tmp/d8" > /dev/null 2> "$tmp/err"; then fail "a named pipe as a sound was written"; fi
grep -qx "vesk-dungeon build: cannot write $tmp/d8/Data/jump.wav: not a regular file: a named pipe" "$tmp/err" ||
    fail "a sound as a named pipe: $(cat "$tmp/err")"
[ -p "$tmp/d8/Data/jump.wav" ] || fail "the named pipe in a sound's place was replaced"

# The map of level0: 15 x 5 cells of 24 pixels, two inner layers side by side.
"$tool" map "$tmp/d1/level0" "$tmp/map.png" || fail "map"
[ "$(identify -format '%m %w %h' "$tmp/map.png")" = "PNG 756 166" ] || fail "map size: $(identify "$tmp/map.png")"
# layer 1's panel starts at (12, 34); cell (x, z) centre at (12 + 24 (x + 0.5), 34 + 24 (z + 0.5))
[ "$(pixel "$tmp/map.png" 40 94)" = "srgb(20,170,40)" ] || fail "start marker at (1, 2)"
[ "$(pixel "$tmp/map.png" 72 94)" = "srgb(255,220,40)" ] || fail "charge at (2, 2)"
[ "$(pixel "$tmp/map.png" 288 94)" = "srgb(120,240,255)" ] || fail "teleporter at (11, 2)"
[ "$(pixel "$tmp/map.png" 336 94)" = "srgb(220,30,30)" ] || fail "guard at (13, 2)"
[ "$(pixel "$tmp/map.png" 312 94)" = "srgb(200,150,40)" ] || fail "bars at (12, 2)"
[ "$(pixel "$tmp/map.png" 4 4)" = "srgb(250,250,250)" ] || fail "background"
# a source maps the same as its compiled level
"$tool" map "$SRC/tests/fixtures/dungeon-src/levels/1-corridor.lvl" "$tmp/map2.png"
cmp -s "$tmp/map.png" "$tmp/map2.png" || fail "map of the source differs from the map of the level"
if "$tool" map "$tmp/bad/levels/2-bad.lvl" "$tmp/map3.png" 2> "$tmp/err"; then fail "map of a bad source"; fi
grep -q "2-bad.lvl:4:3:" "$tmp/err" || fail "map error: $(cat "$tmp/err")"

# The icon is the portrait the right way up: helmet white above, suit below.
"$tool" icon "$tmp/icon.png"
[ "$(identify -format '%m %w %h' "$tmp/icon.png")" = "PNG 128 128" ] || fail "icon size"
top=$(convert "$tmp/icon.png" -crop 40x4+44+30 -colorspace Gray -format '%[fx:mean]' info:)
awk -v t="$top" 'BEGIN { exit !(t > 0.6) }' || fail "icon upside down (helmet brightness $top)"
echo "test_build: ok"
