#!/usr/bin/env bash
# Includes under src/ run one way: base <- world, player, guards, objects,
# render <- main <- save, demo, sound <- ui. A file ending in _tk.cpp is window
# code wherever it sits (the layer is in the suffix), so it ranks with ui.
# Usage: test_includes.sh BUILD_DIR SOURCE_DIR [SRC_DIR]
set -u
src=${3:-$2/src}
rank() {
    case $1 in
        base) echo 0 ;;
        world | player | guards | objects | render) echo 1 ;;
        main) echo 2 ;;
        save | demo | sound) echo 3 ;;
        ui) echo 4 ;;
        *) echo 9 ;;
    esac
}
bad=0 checked=0
while IFS= read -r file; do
    rel=${file#"$src"/}
    folder=${rel%%/*}
    mine=$(rank "$folder")
    if [ "$mine" = 9 ]; then
        echo "src/$rel: folder '$folder' has no place in the include order"
        bad=$((bad + 1))
        continue
    fi
    case $rel in *_tk.cpp) mine=4 ;; esac
    while IFS= read -r target; do
        checked=$((checked + 1))
        theirs=$(rank "${target%%/*}")
        if [ "$theirs" -gt "$mine" ]; then
            echo "src/$rel includes \"$target\", against the order"
            bad=$((bad + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)
[ "$checked" -gt 0 ] || { echo "no includes found under $src"; exit 1; }
echo "includes: $checked checked, $bad against the order"
[ "$bad" = 0 ]
