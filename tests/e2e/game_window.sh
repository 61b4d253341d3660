#!/usr/bin/env bash
# The real program under Xvfb with no audio device: it opens its 640x480 window titled
# "Zorb 4k" centred on the desktop, keeps running and drawing without sound, and the window's
# close button ends it at once with exit code 0.
# Usage (inside with_xvfb.sh): game_window.sh PROGRAM ARTEFACT_DIR
set -u
program=$1
. "$(dirname "$0")/lib.sh"

# An unknown driver list leaves OpenAL without any device.
start_program
info=$(xwininfo -id "$wid")
window_field() { echo "$info" | sed -n "s/^ *$1: *\\(-\\?[0-9]*\\).*/\\1/p"; }
check "width $(window_field Width), expected 640" [ "$(window_field Width)" = 640 ]
check "height $(window_field Height), expected 480" [ "$(window_field Height)" = 480 ]
check "x $(window_field 'Absolute upper-left X'), expected 320" [ "$(window_field 'Absolute upper-left X')" = 320 ]
check "y $(window_field 'Absolute upper-left Y'), expected 120" [ "$(window_field 'Absolute upper-left Y')" = 120 ]

# Loading and the title menu, silent: two seconds of updates, and something on the screen.
wait_frames 120
brightest() { xwd -id "$wid" -silent | /usr/bin/convert xwd:- -format '%[fx:maxima]' info: 2>/dev/null; }
shows_something() { [ "$(brightest | awk '{ print ($1 > 0) }')" = 1 ]; }
poll "$E2E_LIMIT" shows_something || die "the window shows nothing (brightest value '$(brightest)')"

# The close button: the program ends at once, with exit code 0.
"$tools/e2e_close_window" "$wid"
expect_exit 'the close button'
finish
