# test_language.sh -- the game in the player's language: a missing dungeon said in French on
# stderr and in the game's own words in C and English; a session in French (menus read back
# from Tk, Help > Controls, an outcome box) and one in German under LANG=de_DE.UTF-8 (the
# same, the Controls dialog, and a save written there that the next start takes up)
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb

"$UI_BUILD/vesk-dungeon" build "$UI_SRC/tests/fixtures/caught-src" "$UI_TMP/caught" >"$UI_TMP/build.log" 2>&1 ||
    { cat "$UI_TMP/build.log"; ui_fail "the caught level builds"; ui_finish; }

# --- standard error: French with LANGUAGE (C.UTF-8 is enough; a no-break space before the
# colon), the game's own words otherwise
missing() { "$UI_BUILD/vesk" "$UI_TMP/nowhere" 2>&1 >/dev/null | head -n 1; }
ui_check "C: the missing dungeon in English" \
    [ "$(LANG=C missing)" = "Could not find dungeon (tried $UI_TMP/nowhere)" ]
ui_check "English: the same words" [ "$(LANGUAGE=en_GB LANG=C.UTF-8 missing)" = "$(LANG=C missing)" ]
ui_check "French: the missing dungeon in French" \
    [ "$(LANGUAGE=fr LANG=C.UTF-8 missing)" = "Donjon introuvable (essayé : $UI_TMP/nowhere)" ]
ui_check "LANGUAGE is ignored in the C locale, as gettext does" \
    [ "$(LANGUAGE=fr LC_ALL=C missing)" = "$(LANG=C missing)" ]
ui_check "--help in Spanish" eval '[ "$(LANGUAGE=es "$UI_BUILD/vesk" --help | head -n 1)" = "Uso: vesk [MAZMORRA] [--level N]" ]'
ui_check "--help in C, as it was" eval '[ "$(LANGUAGE=fr LC_ALL=C "$UI_BUILD/vesk" --help | head -n 1)" = "Usage: vesk [DUNGEON] [--level N]" ]'

# One session: the menus read back from Tk, Help > Controls, the outcome box of being caught.
# $1 the language's name, then the words expected.
session()
{
    local lang=$1 menubar=$2 options=$3 helptitle=$4 outcome=$5
    ui_check "$lang: the window appears" ui_start_game "$UI_TMP/caught" || return 1
    ui_check "$lang: the menu bar ($menubar)" [ "$(ui_trace_lines ' menubar ' | head -n 1 | sed 's/.*menubar \(.*\) heading=.*/\1/')" = "$menubar" ]
    ui_check "$lang: the Options menu" [ "$(ui_trace_lines ' options ' | head -n 1 | sed 's/.*options \(.*\) heading=.*/\1/')" = "$options" ]
    ui_menu 2 2
    local box
    box=$(ui_wait_window "$helptitle" 10)
    ui_check "$lang: Help > Controls opens \"$helptitle\"" [ -n "$box" ]
    sleep 0.3
    ui_shot "$lang-help-controls" >/dev/null
    ui_key Return
    ui_wait_for 5 eval '[ -z "$(ui_find_window "$helptitle")" ]'
    ui_focus "$UI_WIN"
    ui_menu 0 0
    box=$(ui_wait_window "${outcome%%: *}" 30)
    ui_check "$lang: being caught shows \"${outcome%%: *}\"" [ -n "$box" ]
    ui_check "$lang: with its message" eval '[ -n "$(ui_trace_lines " outcome $outcome heading=")" ]'
    sleep 0.3
    ui_shot "$lang-outcome" >/dev/null
    ui_key Return
    ui_wait_for 5 eval '[ -z "$(ui_find_window "${outcome%%: *}")" ]'
}

# --- French through LANGUAGE over C.UTF-8
TITLE="Spaceman Vesk dans Évasion de Droon" PAUSED_TITLE="Spaceman Vesk dans Évasion de Droon (en pause)" \
    LANGUAGE=fr VESK_TRACE=1 session fr "Jeu|Options|Aide|Commencer" \
    "Éclairage|Textures|Stéréo|---|Inverser la souris|Vitesse de la souris|Luminosité|Plein écran|Allure régulière|---|Son|Volume|Sous-titres|Commandes...|Inverser le regard à la manette|Vitesse du regard à la manette|Afficher le chrono" \
    "Commandes" "Oh oh: Retour en prison - avec une chance de moins"
ui_stop_pid "$UI_GAME_PID"
rm -rf "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"

# --- German through LANG, with a de_DE.UTF-8 (decimal comma) of our own, built by localedef
# from the locales package's sources into this test's folder: nothing on the machine changes
export LOCPATH=$UI_TMP/locales
mkdir -p "$LOCPATH"
localedef -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" >/dev/null 2>&1
ui_check "de_DE.UTF-8 has a decimal comma" [ "$(LANG=de_DE.UTF-8 locale decimal_point 2>/dev/null)" = "," ]
de_title="Spaceman Vesk in Flucht aus Droon"
TITLE=$de_title PAUSED_TITLE="$de_title (pausiert)" LANG=de_DE.UTF-8 VESK_TRACE=1 session de \
    "Spiel|Optionen|Hilfe|Starten" \
    "Beleuchtung|Texturen|Stereo|---|Maus umkehren|Mausgeschwindigkeit|Helligkeit|Vollbild|Gleichmäßiges Tempo|---|Ton|Lautstärke|Untertitel|Steuerung...|Gamepad-Blick umkehren|Gamepad-Blickgeschwindigkeit|Stoppuhr zeigen" \
    "Steuerung" "Oh-oh: Zurück ins Gefängnis - mit einer Chance weniger"
# Options > Steuerung... (the twelfth entry), the dialog with the longest words.
ui_focus "$UI_WIN"
ui_menu 1 11
dialog=$(ui_wait_window Steuerung 10)
ui_check "de: Options > Controls... opens its dialog" [ -n "$dialog" ]
sleep 0.3
ui_shot de-controls-dialog >/dev/null
ui_key Escape
sleep 0.2
[ -n "$(ui_find_window Steuerung)" ] && ui_close "$dialog"
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 15
UI_GAME_PID=
save=$(ls "$XDG_STATE_HOME"/vesk/*.save 2>/dev/null)
ui_check "de: the save is written" test -f "$save"
TITLE=$de_title PAUSED_TITLE="$de_title (pausiert)" LANG=de_DE.UTF-8 VESK_TRACE=1 ui_start_game "$UI_TMP/caught" ||
    ui_fail "de: the game starts again"
ui_check "de: the next start takes the save up (Fortsetzen)" \
    eval '[ -n "$(ui_trace_lines " menubar Spiel\|Optionen\|Hilfe\|Fortsetzen heading=")" ]'
# printf's numbers (the trace's, --timedemo's times) keep the point: LC_NUMERIC stays "C".
ui_check "de: numbers printed with a point" eval \
    '[ -n "$(ui_trace_lines " heading=[0-9]+\.[0-9]{6} ")" ] && [ -z "$(ui_trace_lines "heading=[0-9]+,")" ]'
ui_check "de: nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
