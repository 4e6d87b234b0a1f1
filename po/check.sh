#!/bin/sh
# check.sh MSGFMT LANG.po OUT.mo -- compiles a catalogue, refusing one with a text
# untranslated or fuzzy, or a format that does not match its original.
msgfmt=$1 po=$2 mo=$3
stats=$("$msgfmt" --check --statistics -o "$mo" "$po" 2>&1) || { echo "$stats" >&2; exit 1; }
case $stats in
*untranslated* | *fuzzy*)
    echo "$po: $stats" >&2
    echo "$po: every text needs its translation (make po, then translate the new ones)" >&2
    rm -f "$mo"
    exit 1
    ;;
esac
