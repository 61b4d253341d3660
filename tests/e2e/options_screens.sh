#!/usr/bin/env bash
# The real program under Xvfb: the options screen and name entry opened from the title menu and
# left again. Options: down to "SFX", one step quieter, out with Escape (saved). Name entry: the
# first letter cycled from "N" to "Z" with the up key, finished with Enter (saved). After each
# the title menu shows again. Pictures of both screens go to the artefact folder: options.png,
# name_entry.png.
# Usage (inside with_xvfb.sh): options_screens.sh PROGRAM ARTEFACT_DIR
set -u
program=$1
artifacts=$2
mkdir -p "$artifacts"
dir=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"

fail=0
check() {   # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what"
        fail=1
    fi
}

key() {   # held long enough for an update to see it
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.25
}
shot() { xwd -id "$wid" -silent | /usr/bin/convert xwd:- "$1"; }
# The colour of one pixel as "r,g,b" (0..255).
pixel() { /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
near() {   # near "r,g,b" "r,g,b": every channel within 24
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, ","); split(b, y, ",");
        for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < -24 || d > 24) exit 1 } }'
}
far() { ! near "$1" "$2"; }
# Field f (0-based) of the state text: settings slot s is field s + 1, name code i field 203 + i.
field() { awk -F'|' -v f="$1" '{ print $(f + 1) }' .wexorastate; }

# No score server: the submission forced by name entry fails quietly.
ZORB_SCORE_HOST=127.0.0.1:1 ALSOFT_DRIVERS=none "$program" >out.txt 2>err.txt &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Zorb 4k$' | head -n1)
if [ -z "$wid" ]; then
    echo "FAIL: no window titled \"Zorb 4k\" appeared"
    cat err.txt
    exit 1
fi
xdotool windowfocus --sync "$wid" 2>/dev/null

# Loading, the logo's drop and the triangles closing: about two seconds.
sleep 3
shot title.png
title_corner=$(pixel title.png 4 4)

# "Options" is the third row of the main list.
key Down
key Down
key Return
sleep 0.5
key Down
key Down
key Left
sleep 1   # the list settles
shot options.png
cp options.png "$artifacts/options.png"
check "the options screen shows the title menu's corner ($title_corner)" far "$(pixel options.png 4 4)" "$title_corner"
check "a state file before leaving the options screen" [ ! -e .wexorastate ]
key Escape
sleep 1
check "no state file after leaving the options screen" [ -e .wexorastate ]
[ -e .wexorastate ] && check "sound volume $(field 2), expected 6" [ "$(field 2)" = 6 ]
shot back1.png
check "the title menu is not back after the options screen (corner $(pixel back1.png 4 4))" \
    near "$(pixel back1.png 4 4)" "$title_corner"

# "Name - Enter Name" is the row above "Options".
rm -f .wexorastate
key Up
key Return
sleep 0.5
for _ in $(seq 12); do key Up; done   # "N" (code 46) up to "Z" (58)
key Right
sleep 0.5
shot name_entry.png
cp name_entry.png "$artifacts/name_entry.png"
check "the name-entry screen shows the title menu's corner" far "$(pixel name_entry.png 4 4)" "$title_corner"
key Return
sleep 1
check "no state file after finishing name entry" [ -e .wexorastate ]
[ -e .wexorastate ] && check "first name code $(field 203), expected 58 (Z)" [ "$(field 203)" = 58 ]
shot back2.png
check "the title menu is not back after name entry (corner $(pixel back2.png 4 4))" \
    near "$(pixel back2.png 4 4)" "$title_corner"

check "the program ended early" kill -0 "$pid"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=
[ -s err.txt ] && { echo "standard error:"; cat err.txt; }
[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
