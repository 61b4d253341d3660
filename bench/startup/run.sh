#!/usr/bin/env bash
# Runs the real-backend benchmarks under a private Xvfb and prints their figures.
# Usage: bench/startup/run.sh [--instructions] [build-dir]    (default build-dir: build)
#   --instructions also counts the instructions of one render frame without its pixel work
#   (valgrind, rasteriser in the main thread; takes a few minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
instructions=0
if [ "${1:-}" = --instructions ]; then
    instructions=1
    shift
fi
build=$(cd "${1:-$root/build}" && pwd)
xvfb=$root/tests/e2e/with_xvfb.sh
render=$build/bench/startup/glfw_render_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"     # the game writes its state file into the working directory

echo "== start-up, update rate and peak memory (the game at 640x480; no audio device here) =="
"$xvfb" sh -c 'exec "$0" "$(date +%s%N)"' "$build/bench/startup/glfw_startup_bench"
echo
echo "== peak memory of an empty application in the same 640x480 window, for comparison =="
"$xvfb" sh -c 'exec "$0" "$(date +%s%N)" --bare' "$build/bench/startup/glfw_startup_bench"
echo
echo "== render: 4999 sprites through bb_graphics_DrawImage2 =="
"$xvfb" "$render" 300

if [ "$instructions" = 1 ]; then
    echo
    echo "== instructions per frame without the pixel work (valgrind) =="
    count() {
        LP_NUM_THREADS=0 "$xvfb" valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
            "$render" "$1" --clip 2>&1 | sed -n 's/.*I *refs: *//p' | tr -d ,
    }
    few=$(count 10)
    many=$(count 40)
    echo "instructions per frame, non-raster: $(( (many - few) / 30 ))"
fi

# The game against a bare window, and the game's own frames; with --instructions also their
# instruction counts, pixel work included (a further ten minutes or so).
echo
echo "== the game's CPU against a bare window that only clears and presents (one Xvfb) =="
"$root/bench/startup/cpu_ratio.sh" "$build" 10

echo
echo "== the real game's frames: play screen, paused, title menu (640x480, stepped clock) =="
play=$build/bench/startup/glfw_play_bench
for screen in play pause menu; do
    "$xvfb" "$play" 300 "$screen"
done
if [ "$instructions" = 1 ]; then
    echo
    echo "== instructions per frame of the real game, pixel work included (valgrind) =="
    frame_count() {
        LP_NUM_THREADS=0 "$xvfb" valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
            "$play" "$1" "$2" 2>&1 | sed -n 's/.*I *refs: *//p' | tr -d ,
    }
    for screen in play pause menu; do
        few=$(frame_count 10 "$screen")
        many=$(frame_count 40 "$screen")
        echo "$screen: $(( (many - few) / 30 )) instructions per frame"
    done
fi
