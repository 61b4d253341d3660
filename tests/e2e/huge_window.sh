#!/usr/bin/env bash
# The real program under Xvfb, its window resized by another client far past what the GL draws
# (no window manager here enforces the window's size limits): the program brings the window back
# within the GL's limit before drawing into it and keeps presenting frames, in a window and in
# full screen; leaving full screen gives the 640x480 window again, and F4 ends the program with
# exit code 0. The peak memory of the program is printed for the record.
# Usage (inside with_xvfb.sh): huge_window.sh PROGRAM ARTEFACT_DIR
set -u
program=$1
. "$(dirname "$0")/lib.sh"

limit=$("$tools/e2e_gl_limit") || die "the GL's limit could not be read"
echo "the GL draws at most $limit x $limit"

start_program
wait_frames 10

window_size() { xwininfo -id "$wid" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'; }
window_origin() { xwininfo -id "$wid" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }'; }

# resized WIDTH HEIGHT EXPECTED: after the resize the program presents frames (a frame at the
# limit takes about a second on Mesa's software renderer), and the window is EXPECTED (WxH).
resized() {
    xdotool windowsize "$wid" "$1" "$2"
    E2E_LIMIT=180 wait_frames 5
    check "window $(window_size) after a resize to $1x$2, expected $3" [ "$(window_size)" = "$3" ]
}

# In a window: a side past the limit comes back to it, a side within it stays.
resized 32767 32767 "${limit}x${limit}"
resized 20000 100 "${limit}x100"

# In full screen the window comes back to the desktop's size; leaving full screen still gives
# the centred 640x480 window.
key F11
wait_frames 5
check "full screen $(window_size), expected 1280x720" [ "$(window_size)" = 1280x720 ]
resized 32767 32767 1280x720
key F11
wait_frames 5
check "window $(window_size) after full screen, expected 640x480" [ "$(window_size)" = 640x480 ]
check "window at $(window_origin) after full screen, expected 320,120" [ "$(window_origin)" = 320,120 ]

echo "peak memory: $(awk '/^VmHWM:/ { print $2, $3 }' "/proc/$pid/status")"
key F4
expect_exit F4
finish
