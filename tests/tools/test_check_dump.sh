#!/usr/bin/env bash
# test_check_dump.sh -- vesk-dungeon check on sound and broken dungeons, dump on good and bad level files
set -uo pipefail
BUILD=$1 SRC=$2
tool=$BUILD/vesk-dungeon
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$tool" build "$SRC/tests/fixtures/dungeon-src" "$tmp/good" > /dev/null || { echo "FAIL: build of the fixture" >&2; exit 1; }

# A sound dungeon passes, with one line saying so.
out=$("$tool" check "$tmp/good" 2>&1) || fail "sound dungeon refused: $out"
[ "$out" = "$tmp/good: 2 levels and the 22 images, all well" ] || fail "sound dungeon output: $out"

# Tiny images written here do as well as the tool's own: any readable P6 file.
cp -r "$tmp/good" "$tmp/tiny"
for f in "$tmp/tiny"/Data/*.ppm; do printf 'P6\n# tiny\n1 1\n255\n\001\002\003' > "$f"; done
"$tool" check "$tmp/tiny" > "$tmp/out" 2>&1 || fail "dungeon of 1 x 1 images: $(cat "$tmp/out")"

# Level files past the first gap are never read.
cp -r "$tmp/good" "$tmp/gap"
printf 'not a level' > "$tmp/gap/level3"
"$tool" check "$tmp/gap" > "$tmp/out" 2>&1 || fail "a file past the gap was read: $(cat "$tmp/out")"

# Broken dungeons: each change to a copy of the sound one, and the line it must give.
# broken NAME EXPECTED-LINE-REGEX COMMANDS...  (the commands run inside the copy)
broken()
{
    local name=$1 want=$2
    shift 2
    rm -rf "$tmp/$name"
    cp -r "$tmp/good" "$tmp/$name"
    (cd "$tmp/$name" && eval "$*")
    # A file opened before it is known to be regular could wait for ever.
    if timeout 60 "$tool" check "$tmp/$name" > "$tmp/out" 2> "$tmp/err"; then
        fail "$name: check passed"
        return
    fi
    grep -Eq "^$want\$" "$tmp/out" || fail "$name: no line matching '$want' in: $(cat "$tmp/out" "$tmp/err")"
    [ "$(wc -l < "$tmp/out")" -eq 1 ] || fail "$name: more than one line for one problem: $(cat "$tmp/out")"
}

flipbyte() { printf "\\x$2" | dd of="$1" bs=1 seek="$3" conv=notrunc status=none; }
# putdouble FILE K HEX: the K-th double from the file's end (1 = the last: the
# start heading; 4 = startx), written big-endian as the writer stores doubles.
putdouble()
{
    local at=$(($(stat -c %s "$1") - 9 * $2 + 1)) bytes="" i
    for i in 0 2 4 6 8 10 12 14; do bytes="$bytes\\x${3:$i:2}"; done
    printf "$bytes" | dd of="$1" bs=1 seek="$at" conv=notrunc status=none
}
cutlast() { truncate -s -"$2" "$1"; }

broken missing-image 'Data/bribe_grey\.ppm: missing' rm Data/bribe_grey.ppm
broken plain-text-image 'Data/guard\.ppm: not a readable P6 image: does not begin with P6' "printf 'P3 1 1 255\n1 2 3\n' > Data/guard.ppm"
broken short-image 'Data/step\.ppm: not a readable P6 image: fewer pixel bytes than width x height x 3' cutlast Data/step.ppm 1
broken zero-maximum 'Data/vesk_grey\.ppm: not a readable P6 image: maximum value outside 1\.\.255' "printf 'P6 1 1 0\nabc' > Data/vesk_grey.ppm"
broken image-directory 'Data/tiles\.ppm: not a readable P6 image: not a regular file: a directory' "rm Data/tiles.ppm && mkdir Data/tiles.ppm"
broken image-fifo 'Data/bars\.ppm: not a readable P6 image: not a regular file: a named pipe' "rm Data/bars.ppm && mkfifo Data/bars.ppm"
broken image-zero 'Data/step_grey\.ppm: not a readable P6 image: not a regular file: a character device' "rm Data/step_grey.ppm && ln -s /dev/zero Data/step_grey.ppm"
broken no-data 'Data: missing \(the directory of the 22 images\)' rm -r Data
broken no-level0 'level0: missing \(a dungeon.s first level\)' rm level0 level1
broken wrong-magic 'level1: wrong magic number' flipbyte level1 00 0
broken cut-level 'level0: the header announces [0-9]+ data bytes, the file holds [0-9]+' cutlast level0 5
broken level-directory 'level1: not a regular file: a directory' "rm level1 && mkdir level1"
broken level-fifo 'level1: not a regular file: a named pipe' "rm level1 && mkfifo level1"
broken level-link-to-fifo 'level0: not a regular file: a named pipe' "rm level0 && mkfifo ../pipe-for-level0 && ln -s ../pipe-for-level0 level0"
# Levels that read but would play wrong: the reason names the thing.
broken start-in-wall "level0: the player's box at the start \\(1, 1\\.[0-9]+, 2\\.5\\) meets the solid cell \\(0, 1, 2\\)" putdouble level0 4 3ff0000000000000
broken heading-1e12 'level0: byte [0-9]+: startheading is 1e\+12, outside -1e\+06\.\.1e\+06' putdouble level0 1 426d1a94a2000000
broken rejected-code 'level1: byte 20: ill-formed code \(code 0x13\)' flipbyte level1 13 20

# Two problems: two lines.
rm -rf "$tmp/two" && cp -r "$tmp/good" "$tmp/two"
rm "$tmp/two/Data/stone.ppm"
flipbyte "$tmp/two/level0" 00 1
"$tool" check "$tmp/two" > "$tmp/out" 2>&1 && fail "two problems passed"
[ "$(wc -l < "$tmp/out")" -eq 2 ] || fail "two problems, lines: $(cat "$tmp/out")"

# A guard that jumps in place for more than 10 s of the autoplayer's play is named in a
# warning; the dungeon is sound all the same. Here one shut in a closet of one cell.
mkdir -p "$tmp/closet-src/levels"
cat > "$tmp/closet-src/levels/1-closet.lvl" <<'LEVEL'
title Closet
size 12 4 8
layer 0 fill #
layer 1
############
#@.c.c.c.c.#
#.........c#
#.c.c.c.c.t#
#..........#
############
#####v######
############
layer 2
############
#..........#
#..........#
#..........#
#..........#
############
#####.######
############
layer 3 fill #
LEVEL
"$tool" build "$tmp/closet-src" "$tmp/closet" > /dev/null || fail "build of the closet"
out=$("$tool" check "$tmp/closet" 2>&1) || fail "a stuck guard made the dungeon fail: $out"
echo "$out" | grep -Eqx "level0: warning: guard 1 jumped in place for [0-9]+ s at x 5\.6 z 6\.6 in the autoplayer's play; it may never come for the player" ||
    fail "the closet's guard: $out"
[ "$(echo "$out" | tail -n 1)" = "$tmp/closet: 1 level and the 22 images, all well" ] || fail "closet's last line: $out"
# The ring (the bundled fourth level), whose guard once hopped in its north-east corner.
mkdir -p "$tmp/ring-src/levels"
cp "$SRC/data/levels/04-guard.lvl" "$tmp/ring-src/levels/"
"$tool" build "$tmp/ring-src" "$tmp/ring" > /dev/null || fail "build of the ring"
out=$("$tool" check "$tmp/ring" 2>&1) || fail "the ring: $out"
[ "$out" = "$tmp/ring: 1 level and the 22 images, all well" ] || fail "the ring warns: $out"

# Not a dungeon at all; no argument.
"$tool" check "$tmp/nothing" > "$tmp/out" 2>&1 && fail "a missing directory passed"
grep -q "^$tmp/nothing: not a directory$" "$tmp/out" || fail "missing directory: $(cat "$tmp/out")"
"$tool" check > /dev/null 2>&1; [ $? -eq 2 ] || fail "check without a directory should exit 2"

# dump: the fixture's first level, 15 x 4 x 5 with 9 charges, a bribe, a teleporter,
# a guard behind bars and a step (the exact form is tested with the sim tests).
"$tool" dump "$tmp/good/level0" > "$tmp/dump" 2> "$tmp/err" || fail "dump of a good level: $(cat "$tmp/err")"
grep -q '^  "size": \[15, 4, 5\],$' "$tmp/dump" || fail "dump size: $(head -3 "$tmp/dump")"
grep -q '^  "heading": 90,$' "$tmp/dump" || fail "dump heading"
grep -q '^  "start": \[1\.5, [0-9.]*, 2\.5\],$' "$tmp/dump" || fail "dump start"
[ "$(grep -c '"kind": 0, ' "$tmp/dump")" -eq 9 ] || fail "dump: nine charges"
[ "$(grep -c '"home": ' "$tmp/dump")" -eq 1 ] || fail "dump: one guard"
grep -q '"kind": 3, "box": \[4\.5, 1\.25, 1\.5, 0\.5, 0\.25, 0\.5\], "cell": \[4, 1, 1\]' "$tmp/dump" || fail "dump: the step"
[ "$(head -c 1 "$tmp/dump")" = "{" ] && [ "$(tail -n 1 "$tmp/dump")" = "}" ] || fail "dump is not one object"
[ ! -s "$tmp/err" ] || fail "dump wrote to stderr: $(cat "$tmp/err")"

# dump of bad files: one line naming the file and the reason, status 1, nothing on stdout.
cp "$tmp/good/level0" "$tmp/badlevel"
flipbyte "$tmp/badlevel" 00 0
"$tool" dump "$tmp/badlevel" > "$tmp/dump" 2> "$tmp/err"; rc=$?
[ $rc -eq 1 ] || fail "dump of a bad level: status $rc"
[ "$(cat "$tmp/err")" = "Problem reading level in $tmp/badlevel: wrong magic number" ] || fail "dump message: $(cat "$tmp/err")"
[ ! -s "$tmp/dump" ] || fail "dump of a bad level wrote to stdout"
"$tool" dump "$tmp/none" > /dev/null 2> "$tmp/err"; rc=$?
[ $rc -eq 1 ] || fail "dump of a missing file: status $rc"
grep -q "^Problem reading level in $tmp/none: cannot be opened" "$tmp/err" || fail "dump missing file: $(cat "$tmp/err")"

[ $failures -eq 0 ] || exit 1
echo "test_check_dump: ok"
