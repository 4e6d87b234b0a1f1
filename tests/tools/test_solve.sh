#!/usr/bin/env bash
# test_solve.sh -- vesk-dungeon solve: reads every form of dungeon, counts what it took, names what it cannot win
# (the autoplayer winning the bundled dungeon is autoplay_dungeon's, and its words for a level it cannot
# finish are autoplay_names_the_level's)
set -uo pipefail
BUILD=$1 SRC=$2
tool=$BUILD/vesk-dungeon
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The table row of a level: result, game s, charges, bribes, shots, caught, par (m:ss.hh).
row() { awk -v n="$2" '$1 == n { $1 = ""; print substr($0, 2) }' "$1"; }

# A corridor: the bribe lies on the way, so the counts are known exactly.
mkdir -p "$tmp/corridor/levels"
printf '%s\n' 'size 15 3 3' 'heading 90' 'layer 0 fill #' 'layer 1' \
    '###############' '#@b.ccccccccct#' '###############' >"$tmp/corridor/levels/1-corridor.lvl"
"$tool" solve "$tmp/corridor/levels/1-corridor.lvl" >"$tmp/corridor.out" || fail "corridor: $(cat "$tmp/corridor.out")"
read -r result secs charges bribes shots caught par <<<"$(row "$tmp/corridor.out" "$tmp/corridor/levels/1-corridor.lvl")"
[ "$result $charges $bribes $shots $caught" = "won 9 1 0 0" ] || fail "corridor row: $(cat "$tmp/corridor.out")"
awk -v s="$secs" 'BEGIN { exit !(s > 1 && s < 20) }' || fail "corridor game time $secs s"
[ "$par" = "$(awk -v s="$secs" 'BEGIN { printf "%d:%05.2f", int(s / 60), s - 60 * int(s / 60) }')" ] ||
    fail "corridor par time $par for $secs s"

# A dungeon whose middle level cannot be won: that level is named with what
# stopped it, and the next one is still played, from its own start.
mkdir -p "$tmp/mixed/levels"
cp "$tmp/corridor/levels/1-corridor.lvl" "$tmp/mixed/levels/1-corridor.lvl"
cp "$SRC/tests/autoplay/fixtures/three/1-three.lvl" "$tmp/mixed/levels/2-three.lvl"
cp "$tmp/corridor/levels/1-corridor.lvl" "$tmp/mixed/levels/3-again.lvl"
"$tool" build "$tmp/mixed" "$tmp/mixed/Dungeon" >/dev/null || fail "build of the mixed dungeon"
"$tool" solve --limit 20 "$tmp/mixed/Dungeon" >"$tmp/mixed.out"
status=$?
[ $status -eq 1 ] || fail "mixed: exit $status, not 1"
[ "$(row "$tmp/mixed.out" level0 | cut -d' ' -f1)" = won ] || fail "mixed: level0 not won: $(cat "$tmp/mixed.out")"
[ "$(row "$tmp/mixed.out" level2 | cut -d' ' -f1)" = won ] || fail "mixed: level2 not won: $(cat "$tmp/mixed.out")"
read -r result secs charges bribes shots caught par <<<"$(row "$tmp/mixed.out" level1)"
[ "$result $charges $par" = "FAILED 3 -" ] || fail "mixed: level1 row: $(cat "$tmp/mixed.out")"
grep -q '^level1: not won: .' "$tmp/mixed.out" || fail "mixed: level1 not named with its reason: $(cat "$tmp/mixed.out")"
grep -qx '1 of 3 levels not won' "$tmp/mixed.out" || fail "mixed: summary: $(cat "$tmp/mixed.out")"

# The same dungeon as a source tree (DIR/levels/*.lvl) and as a directory of sources:
# the same figures as the built files, row by row (rows named by file there).
"$tool" solve --limit 20 "$tmp/mixed" >"$tmp/tree.out"
"$tool" solve --limit 20 "$tmp/mixed/levels" >"$tmp/dir.out"
i=0
for f in 1-corridor.lvl 2-three.lvl 3-again.lvl; do
    for out in tree dir; do
        [ -n "$(row "$tmp/$out.out" "$f")" ] && [ "$(row "$tmp/$out.out" "$f")" = "$(row "$tmp/mixed.out" "level$i")" ] ||
            fail "$out: $f and level$i differ: '$(row "$tmp/$out.out" "$f")' / '$(row "$tmp/mixed.out" "level$i")'"
    done
    i=$((i + 1))
done

# What it refuses: a usage (2), or a place with nothing playable in it (1).
mkdir -p "$tmp/empty" "$tmp/bad/levels"
printf 'size 4 3 3\nlayer 1\n####\n#@x#\n####\n' >"$tmp/bad/levels/1-bad.lvl"
while IFS='|' read -r want pattern args; do
    # shellcheck disable=SC2086
    "$tool" solve $args >"$tmp/case.out" 2>&1
    status=$?
    [ $status -eq "$want" ] || fail "solve $args: exit $status, not $want: $(cat "$tmp/case.out")"
    grep -q -- "$pattern" "$tmp/case.out" || fail "solve $args: no '$pattern' in: $(cat "$tmp/case.out")"
done <<CASES
2|usage: vesk-dungeon solve|
2|usage: vesk-dungeon solve|$tmp/empty $tmp/bad
2|usage: vesk-dungeon solve|--limit soon $tmp/bad
2|usage: vesk-dungeon solve|--limit 0 $tmp/bad
2|usage: vesk-dungeon solve|$tmp/bad --limit
2|usage: vesk-dungeon solve|--fast $tmp/bad
1|no such file or directory|$tmp/nowhere
1|no levels in|$tmp/empty
1|1-bad.lvl: cannot be read: .*1-bad.lvl:4:3: unknown cell character 'x'|$tmp/bad
CASES
echo "solve: ok"
