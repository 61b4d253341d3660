#!/usr/bin/env bash
# The real program under Xvfb: a Normal game paused with Escape (the pause menu over a black
# screen: backdrop rings, the "Paused" title, the toy and the button column), unpaused and paused
# again, ended from the pause menu ("end game" is the top button), then the credits opened from
# the main list, closed with a fresh press, and "Quit" chosen, which only works once the credits
# have closed. Pictures of the pause menu and the credits go to the artefact folder: pause.png,
# credits.png.
# Usage (inside with_xvfb.sh): pause_screens.sh PROGRAM ARTEFACT_DIR
set -u
program=$1
artifacts=$2
mkdir -p "$artifacts"
. "$(dirname "$0")/lib.sh"

brightness() { echo "$1" | awk -F, '{ print $1 + $2 + $3 }'; }

start_program
wait_frames 180   # loading and the title's slide-in

# "Start Game", then the preselected "Normal".
key Return
key Return
wait_line '^1:'
wait_frames 90   # the tiles drop in

# Pause: the screen turns black and the button column slides in from the left (16 updates).
key Escape
wait_frames 60
shot pause.png
cp pause.png "$artifacts/pause.png"
corner=$(pixel pause.png 4 4)
check "paused screen corner $corner, expected black" [ "$(brightness "$corner")" -le 30 ]
# The resume button: virtual (64, 300), 0.8 window pixels per unit.
button=$(pixel pause.png 51 240)
check "no resume button at (51, 240): $button" [ "$(brightness "$button")" -gt 150 ]

# Unpause and pause again; then up to "end game" and choose it: the end sequence runs, the game
# is ranked and the state saved with one game played.
key Escape
key Escape
key Up
key Return
wait_field 6 1 "games played after ending the game from the pause menu"
wait_frames 150   # the banner slides out over the game-type list

# Back to the main list, down to "Credits" (Start Game, name, Options, Credits, Quit).
key Escape
for _ in 1 2 3; do key Down; done
key Return
wait_frames 120   # the first entry grows in
shot credits.png
cp credits.png "$artifacts/credits.png"
corner=$(pixel credits.png 4 4)
check "credits corner $corner, expected the cycling background colour" [ "$(brightness "$corner")" -gt 30 ]

# A fresh press closes the credits; then "Quit", one row down, ends the program.
key Return
key Down
key Return
expect_exit 'closing the credits and choosing "Quit"' shot "$artifacts/pause_stuck.png"
finish
