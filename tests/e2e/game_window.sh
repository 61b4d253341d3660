#!/usr/bin/env bash
# The real program under Xvfb with no audio device: it opens its 640x480 window titled
# "Zorb 4k" centred on the desktop, keeps running and drawing without sound, and the window's
# close button ends it at once with exit code 0. Run inside with_xvfb.sh.
set -u
program=$1
close_window=$2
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

# An unknown driver list leaves OpenAL without any device.
ALSOFT_DRIVERS=none "$program" >out.txt 2>err.txt &
pid=$!

wid=$(timeout 10 xdotool search --sync --name '^Zorb 4k$' | head -n1)
if [ -z "$wid" ]; then
    echo "FAIL: no window titled \"Zorb 4k\" appeared"
    cat err.txt
    exit 1
fi
info=$(xwininfo -id "$wid")
field() { echo "$info" | sed -n "s/^ *$1: *\\(-\\?[0-9]*\\).*/\\1/p"; }
check "width $(field Width), expected 640" [ "$(field Width)" = 640 ]
check "height $(field Height), expected 480" [ "$(field Height)" = 480 ]
check "x $(field 'Absolute upper-left X'), expected 320" [ "$(field 'Absolute upper-left X')" = 320 ]
check "y $(field 'Absolute upper-left Y'), expected 120" [ "$(field 'Absolute upper-left Y')" = 120 ]

# Two seconds of loading and the title menu, silent.
sleep 2
check "the program ended early without sound" kill -0 "$pid"
xwd -id "$wid" -silent | /usr/bin/convert xwd:- -format '%[fx:maxima]' info: >shot.txt 2>/dev/null
check "the window shows nothing (brightest value '$(cat shot.txt)')" [ "$(awk '{print ($1 > 0)}' shot.txt)" = 1 ]

# The close button: the program ends at once, with exit code 0.
"$close_window" "$wid"
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: still running 5 s after the close button"
    fail=1
else
    wait "$pid"
    code=$?
    pid=
    check "exit code $code after the close button, expected 0" [ "$code" = 0 ]
fi
[ -s err.txt ] && { echo "standard error:"; cat err.txt; }
[ "$fail" -eq 0 ] && echo "ok"
exit "$fail"
