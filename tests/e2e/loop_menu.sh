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

# Field f (0-based) of the state text; score i sits at 222 + i + i div 32.
field() { awk -F'|' -v f="$1" '{ print $(f + 1) }' .wexorastate; }
score_field() { echo $((222 + $1 + $1 / 32)); }
hard_last_five() { local s out=""; for s in 65 66 67 68 69; do out="$out$(field "$(score_field $s)") "; done; echo "$out"; }
hard_top_five() { local s out=""; for s in 60 61 62 63 64; do out="$out$(field "$(score_field $s)") "; done; echo "$out"; }
check "seeded state: last five $(hard_last_five)" [ "$(hard_last_five)" = "55 44 33 22 11 " ]

key() {   # held long enough for an update to see it
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.25
}
click() {   # virtual units; the 640x480 window shows 800x600 of them
    xdotool mousemove --sync --window "$wid" "$(($1 * 4 / 5))" "$(($2 * 4 / 5))"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.25
}
shot() { xwd -id "$wid" -silent | /usr/bin/convert xwd:- "$artifacts/$1"; }

# Line-buffered standard output: the line of each new puzzle shows at once.
ALSOFT_DRIVERS=none "$program" >out.txt 2>err.txt &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Zorb 4k$' | head -n1)
if [ -z "$wid" ]; then
    echo "FAIL: no window titled \"Zorb 4k\" appeared"
    cat err.txt
    exit 1
fi
xdotool windowfocus --sync "$wid" 2>/dev/null

# Loading (61 updates), the logo's drop and the triangles closing: about two seconds.
sleep 3
shot menu_main.png

# "Start Game" by key, then "Hard" highlighted for the picture of the game-type list with its
# score boards, and back to "Normal".
key Return
key Down
sleep 1
shot menu_difficulty.png
key Up

# "Hard" with the mouse: the first press selects it, the second chooses it. The row stands
# 48 units above the bottom edge, from a quarter of the width.
click 230 552
click 230 552
for _ in $(seq 50); do
    grep -q '^1:' out.txt && break
    sleep 0.1
done
check "no first puzzle was made (standard output: $(head -c 200 out.txt))" grep -q '^1:' out.txt

# The time runs out after 3600 updates; the end sequence returns to the menu 90 updates later,
# and the ranking saves the state.
for _ in $(seq 100); do
    [ "$(field $((1 + 5)))" = 1 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 1
done
check "games played $(field 6), expected 1" [ "$(field 6)" = 1 ]
check "Hard last five $(hard_last_five), expected the game's 0 first" [ "$(hard_last_five)" = "0 55 44 33 22 " ]
check "Hard top five $(hard_top_five), expected unchanged" [ "$(hard_top_five)" = "55 44 33 22 11 " ]
check "identity $(field 219) $(field 220) not kept" [ "$(field 219) $(field 220)" = "20260101 123456789" ]
sleep 2
shot menu_after_game.png

# Back to the main list, down to "Quit": the program ends at once with exit code 0.
key Escape
for _ in 1 2 3 4; do key Down; done
key Return
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: still running 5 s after \"Quit\""
    fail=1
else
    wait "$pid"
    code=$?
    pid=
    check "exit code $code after \"Quit\", expected 0" [ "$code" = 0 ]
fi
[ -s err.txt ] && { echo "standard error:"; cat err.txt; }
[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
