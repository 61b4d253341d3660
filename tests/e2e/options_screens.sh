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
# In the state text (`field`), settings slot s is field s + 1 and name code i field 203 + i.

# No score server: the submission forced by name entry fails quietly.
start_program env ZORB_SCORE_HOST=127.0.0.1:1

# Loading, the logo's drop and the triangles closing: about two seconds.
wait_frames 180
shot title.png
title_corner=$(pixel title.png 4 4)
# shows_title FILE: the picture's corner has the title menu's colour.
shows_title() { alike "$(pixel "$1" 4 4)" "$title_corner"; }
hides_title() { ! shows_title "$1"; }

# "Options" is the third row of the main list.
key Down
key Down
key Return
key Down
key Down
key Left
wait_frames 60   # the list settles
wait_shot options.png "the options screen (its corner still shows the title menu's $title_corner)" \
    hides_title options.png
cp options.png "$artifacts/options.png"
check "a state file before leaving the options screen" [ ! -e .wexorastate ]
key Escape
wait_file .wexorastate
check "sound volume $(field 2), expected 6" [ "$(field 2)" = 6 ]
wait_shot back1.png "the title menu after the options screen (corner $title_corner)" shows_title back1.png

# "Name - Enter Name" is the row above "Options".
rm -f .wexorastate
key Up
key Return
for _ in $(seq 12); do key Up; done   # "N" (code 46) up to "Z" (58)
key Right
wait_frames 30
wait_shot name_entry.png "the name-entry screen (its corner still shows the title menu's $title_corner)" \
    hides_title name_entry.png
cp name_entry.png "$artifacts/name_entry.png"
key Return
wait_file .wexorastate
check "first name code $(field 203), expected 58 (Z)" [ "$(field 203)" = 58 ]
wait_shot back2.png "the title menu after name entry (corner $title_corner)" shows_title back2.png

stop_program
finish
