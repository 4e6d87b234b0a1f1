#!/usr/bin/env bash
# test_new.sh -- vesk-dungeon new: a level to start from, taken as it is by build, map, check and solve
set -uo pipefail
BUILD=$1 SRC=$2
tool=$BUILD/vesk-dungeon
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$tmp"

# The walk of docs/levels.md: new (which makes the directories), build, map, check, solve.
"$tool" new mine/levels/1-first >new.out || fail "new: $(cat new.out)"
[ -s mine/levels/1-first.lvl ] || fail "new wrote no mine/levels/1-first.lvl"
grep -qx 'title first' mine/levels/1-first.lvl || fail "title: $(grep title mine/levels/1-first.lvl)"
"$tool" build mine mine/Dungeon >build.out || fail "build: $(cat build.out)"
grep -qx 'level0 <- 1-first.lvl: 10 x 5 x 8, 9 charges, 0 bribes, 1 teleporters, 0 guards' build.out ||
    fail "build summary: $(cat build.out)"
"$tool" dump mine/Dungeon/level0 >dump.json || fail "dump"
[ "$(jq '[.fixed[] | select(.kind == 3)] | length' dump.json)" = 1 ] || fail "not one step: $(jq -c .fixed dump.json)"
"$tool" map mine/levels/1-first.lvl map.png || fail "map"
"$tool" check mine/Dungeon >check.out || fail "check: $(cat check.out)"
"$tool" solve mine/Dungeon >solve.out || fail "solve: $(cat solve.out)"
grep -qx 'all 1 level won' solve.out || fail "solve: $(cat solve.out)"
# The teleporter stands on the block: the level is not won without the step's jump.
[ "$(jq '[.free[] | select(.kind == 2) | .box[1] > 2] | all' dump.json)" = true ] || fail "teleporter not up on the block"

# ".lvl" is not doubled; an existing file is never overwritten.
"$tool" new other.lvl >/dev/null && [ -s other.lvl ] && [ ! -e other.lvl.lvl ] || fail "new other.lvl"
echo keep >mine/levels/2-mine.lvl
"$tool" new mine/levels/2-mine >out 2>&1 && fail "new overwrote a file"
grep -q 'already exists' out || fail "no word on the existing file: $(cat out)"
[ "$(cat mine/levels/2-mine.lvl)" = keep ] || fail "the existing file changed"
# A file that cannot be made is named with the opener's reason (proc makes no files, even for root).
"$tool" new /proc/vesk-new >out 2>&1
[ $? -eq 1 ] || fail "new in /proc did not fail with 1"
grep -q '^vesk-dungeon new: cannot write /proc/vesk-new.lvl: cannot be written: ' out || fail "no reason: $(cat out)"
"$tool" new >/dev/null 2>&1
[ $? -eq 2 ] || fail "new without a name is a usage error"
echo "new: ok"
