#!/usr/bin/env bash
# The real program as a player meets it, under Xvfb: the title menu, "Start Game", a Hard game
# chosen with the mouse (one press selects, a second press chooses), the time running out (a
# Hard game's first puzzle lasts 60 s), the end sequence and the return to the game-type list,
# the state file afterwards, and "Quit". The state file is seeded with a Hard board, so the
# finished game shows as the newest of the last five scores, ahead of the seeded ones.
# Screenshots of the main list and the game-type list go to the artefact folder.
# Usage (inside with_xvfb.sh): loop_menu.sh PROGRAM ARTEFACT_DIR
set -u
program=$1
artifacts=$2
mkdir -p "$artifacts"
. "$(dirname "$0")/lib.sh"

# A state text of this game (541): default settings, the name "Name", a fixed identity and a
# Hard board (scores 60..64 the top five, 65..69 the last five, newest first), with the
# checksums the game checks.
awk -v G=541 'BEGIN {
    M = G + 1000; B = 23 * G + 1237
    for (i = 0; i <= 200; i++) set[i] = 0
    set[0] = 7; set[1] = 7; set[6] = G; set[11] = 1; set[12] = 1
    printf "KIVO_v2.0|"
    c = 0
    for (i = 0; i <= 200; i++) { printf "%d|", set[i]; c = (c + set[i]) % M }
    printf "%d|", c
    split("46 65 77 69", nm, " ")
    c = 0
    for (i = 0; i < 16; i++) { v = (i < 4) ? nm[i + 1] : 0; printf "%d|", v; c = (c + v) % M }
    ida = 20260101; idb = 123456789
    c = (c + ida) % M; c = (c + idb) % M
    printf "%d|%d|%d|", ida, idb, c
    for (k = 0; k < 5; k++) { score[60 + k] = 55 - 11 * k; score[65 + k] = 55 - 11 * k; score[70 + k] = 5 - k }
    c = 0
    for (i = 0; i < 10000; i++) {
        s = (i in score) ? score[i] : 0
        printf "%d|", s
        c = ((i + 1) + s + G + c) % B
        if (i % 32 == 31 && i < 312 * 32) { printf "%d|", c; c = 0 }
    }
}' >.wexorastate

# Score i sits at field 222 + i + i div 32 of the state text.
score_field() { echo $((222 + $1 + $1 / 32)); }
hard_last_five() { local s out=""; for s in 65 66 67 68 69; do out="$out$(field "$(score_field $s)") "; done; echo "$out"; }
hard_top_five() { local s out=""; for s in 60 61 62 63 64; do out="$out$(field "$(score_field $s)") "; done; echo "$out"; }
check "seeded state: last five $(hard_last_five)" [ "$(hard_last_five)" = "55 44 33 22 11 " ]

click_units() { click "$(($1 * 4 / 5))" "$(($2 * 4 / 5))"; }   # the 640x480 window shows 800x600 units

start_program

# Loading (61 updates), the logo's drop and the triangles closing: about two seconds.
wait_frames 180
shot "$artifacts/menu_main.png"

# "Start Game" by key, then "Hard" highlighted for the picture of the game-type list with its
# score boards (the triangles slide apart in 25 updates), and back to "Normal".
key Return
key Down
wait_frames 60
shot "$artifacts/menu_difficulty.png"
key Up

# "Hard" with the mouse: the first press selects it, the second chooses it. The row stands
# 48 units above the bottom edge, from a quarter of the width.
click_units 230 552
click_units 230 552
wait_line '^1:'

# The time runs out after 3600 updates (a minute, longer on a loaded machine); the end sequence
# returns to the menu 90 updates later, and the ranking saves the state.
E2E_LIMIT=400 wait_field 6 1 "games played"
check "Hard last five $(hard_last_five), expected the game's 0 first" [ "$(hard_last_five)" = "0 55 44 33 22 " ]
check "Hard top five $(hard_top_five), expected unchanged" [ "$(hard_top_five)" = "55 44 33 22 11 " ]
check "identity $(field 219) $(field 220) not kept" [ "$(field 219) $(field 220)" = "20260101 123456789" ]
# The banner slides out over the game-type list in the 70 updates after the ranking.
wait_frames 120
shot "$artifacts/menu_after_game.png"

# Back to the main list, down to "Quit": the program ends at once with exit code 0.
key Escape
for _ in 1 2 3 4; do key Down; done
key Return
expect_exit '"Quit"'
finish
