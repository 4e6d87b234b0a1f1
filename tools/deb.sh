#!/usr/bin/env bash
# deb.sh -- the Debian package: `make deb`. Builds from a copy of the source tree
# in OUTDIR (dpkg-buildpackage writes beside the tree it builds, never into the
# worktree's parent), then lints the package and its AppStream metadata.
#
#   tools/deb.sh OUTDIR      # leaves OUTDIR/vesk_VERSION_ARCH.deb and the build log
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
version=$(cd "$src" && dpkg-parsechangelog -S Version)
tree=$out/vesk-$version

# The files git knows or would take (so not the build trees), as they are now.
rm -rf "$tree" "$out"/vesk_* "$out"/vesk-dbgsym_*
mkdir -p "$tree"
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done | tar --null -T - -cf -) | tar -xf - -C "$tree"

# debhelper gives the build a HOME of its own; a ccache launcher keeps the cache it has.
if [ "${CMAKE_CXX_COMPILER_LAUNCHER:-}" = ccache ] && [ -z "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null; then
    CCACHE_DIR=$(ccache -k cache_dir) && export CCACHE_DIR
fi
echo "deb.sh: building vesk $version in $tree (log: $out/build.log)"
(cd "$tree" && dpkg-buildpackage -b -us -uc -j"$(nproc)") >"$out/build.log" 2>&1 || {
    tail -n 40 "$out/build.log"
    echo "deb.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
}
deb=$(ls "$out"/vesk_"$version"_*.deb)
echo "deb.sh: $deb ($(du -k "$deb" | cut -f1) KB)"

status=0
echo "deb.sh: lintian"
lintian --fail-on error,warning "$deb" | tee "$out/lintian.log" || status=1
mkdir -p "$out/meta" && dpkg-deb -x "$deb" "$out/meta"
for f in "$out"/meta/usr/share/metainfo/*.metainfo.xml; do
    echo "deb.sh: appstreamcli validate --no-net $(basename "$f")"
    appstreamcli validate --no-net "$f" | tee "$out/appstream.log"
    if [ "${PIPESTATUS[0]}" -ne 0 ] || grep -q '^[EW]:' "$out/appstream.log"; then status=1; fi
done
rm -rf "$out/meta"
[ $status -eq 0 ] || { echo "deb.sh: the package is built but not clean (above)" >&2; exit 1; }
