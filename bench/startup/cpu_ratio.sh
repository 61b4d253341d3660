#!/usr/bin/env bash
# The game's CPU time on its play screen against a bare GLFW window that only clears and presents
# 60 times a second: both run side by side on one Xvfb (Mesa's software renderer, no audio
# device), the game is taken onto the play screen of a Normal game with two key presses, and both
# processes' CPU time (all threads, user and system) is read from /proc over the same interval.
# Prints each in milliseconds per second and their ratio.
# Usage: bench/startup/cpu_ratio.sh [build-dir] [seconds]   (default: build, 10)
#   Starts its own Xvfb; run.sh runs it as one of its sections.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${ZORB_CPU_RATIO_XVFB:-}" ]; then
    ZORB_CPU_RATIO_XVFB=1 exec "$root/tests/e2e/with_xvfb.sh" "$0" "$@"
fi
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
game=$build/zorb4k
bare=$build/bench/startup/glfw_bare_window

work=$(mktemp -d)
game_pid=
bare_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$bare_pid" ] && kill "$bare_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"     # the game writes its state file into the working directory

window() {   # window TITLE: the id of the window with that title, waiting up to 10 s
    timeout 10 xdotool search --sync --name "^$1\$" | head -n1
}
key() {      # held long enough for an update to see it
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.25
}
# CPU time of a process in clock ticks: user + system time of all its threads.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

ALSOFT_DRIVERS=none "$bare" >/dev/null 2>&1 &
bare_pid=$!
bare_wid=$(window "bare window")
ALSOFT_DRIVERS=none "$game" >out.txt 2>err.txt &
game_pid=$!
game_wid=$(window "Zorb 4k")
if [ -z "$bare_wid" ] || [ -z "$game_wid" ]; then
    echo "cpu_ratio: a window did not appear" >&2
    cat err.txt >&2
    exit 1
fi
xdotool windowmove "$bare_wid" 0 0
xdotool windowmove "$game_wid" 640 0
xdotool windowfocus --sync "$game_wid" 2>/dev/null || true

# Loading and the title's slide-in; then "Start Game" and the preselected "Normal".
sleep 3
key Return
key Return
for _ in $(seq 100); do
    grep -q '^1:' out.txt && break
    sleep 0.1
done
if ! grep -q '^1:' out.txt; then
    echo "cpu_ratio: the game did not reach the play screen" >&2
    exit 1
fi
sleep 2        # the tiles drop in

tick=$(getconf CLK_TCK)
game0=$(cpu_ticks "$game_pid")
bare0=$(cpu_ticks "$bare_pid")
t0=$(date +%s%N)
sleep "$seconds"
game1=$(cpu_ticks "$game_pid")
bare1=$(cpu_ticks "$bare_pid")
t1=$(date +%s%N)
if ! kill -0 "$game_pid" 2>/dev/null || ! kill -0 "$bare_pid" 2>/dev/null; then
    echo "cpu_ratio: a program ended during the interval" >&2
    exit 1
fi
awk -v g=$((game1 - game0)) -v b=$((bare1 - bare0)) -v tick="$tick" -v ns=$((t1 - t0)) 'BEGIN {
    s = ns / 1e9
    gm = g * 1000 / tick / s
    bm = b * 1000 / tick / s
    printf "interval: %.1f s, both windows 640x480 side by side on one Xvfb\n", s
    printf "game on the play screen: %.0f ms CPU per second\n", gm
    printf "bare window (clear and present at 60 fps): %.0f ms CPU per second\n", bm
    if (bm > 0) printf "CPU ratio game / bare window: %.2f\n", gm / bm
}'
