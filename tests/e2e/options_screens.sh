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
. "$(dirname "$0")/lib.sh"

# Colours alike: every channel within 24.
alike() { near "$1" "$2" 24; }
far() { ! alike "$1" "$2"; }
# In the state text (`field`), settings slot s is field s + 1 and name code i field 203 + i.

# No score server: the submission forced by name entry fails quietly.
start_program env ZORB_SCORE_HOST=127.0.0.1:1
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
    alike "$(pixel back1.png 4 4)" "$title_corner"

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
    alike "$(pixel back2.png 4 4)" "$title_corner"

stop_program
finish
