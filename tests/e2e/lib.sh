# Sourced by the e2e scripts that drive the real program under Xvfb (inside with_xvfb.sh): a
# scratch working directory removed at the end (the program is killed if it still runs), the
# failure flag with `check`, input through xdotool, pictures of the window and their pixels.
# The caller sets `program` before starting it; `$wid` is its window once `start_program` returns.
set -u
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

# start_program [COMMAND...]: the program (run through COMMAND, e.g. env, when given) with no
# audio device, standard output in out.txt and standard error in err.txt; waits for its window
# "Zorb 4k" and leaves its id in $wid, or ends the script when none appears. The program flushes
# every line it prints, so no line-buffering wrapper is needed (preloading ones break sanitizers).
start_program() {
    ALSOFT_DRIVERS=none "$@" "$program" >out.txt 2>err.txt &
    pid=$!
    wid=$(timeout 10 xdotool search --sync --name '^Zorb 4k$' | head -n1)
    if [ -z "$wid" ]; then
        echo "FAIL: no window titled \"Zorb 4k\" appeared"
        cat err.txt
        exit 1
    fi
}

# wait_for TENTHS COMMAND...: runs COMMAND every tenth of a second until it succeeds, at most
# TENTHS times; succeeds when COMMAND did.
wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}
ended() { ! kill -0 "$pid" 2>/dev/null; }

# expect_exit WHAT [COMMAND...]: the program ends within 5 s of WHAT with exit code 0; COMMAND
# runs when it is still running then.
expect_exit() {
    local what=$1
    shift
    if ! wait_for 50 ended; then
        echo "FAIL: still running 5 s after $what"
        [ $# -gt 0 ] && "$@"
        fail=1
    else
        wait "$pid"
        local code=$?
        pid=
        check "exit code $code after $what, expected 0" [ "$code" = 0 ]
    fi
}

# stop_program: the program must still run; it is ended.
stop_program() {
    check "the program ended early" kill -0 "$pid"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}

# finish: standard error shown if anything was written there; "ok" and exit code 0 when nothing
# failed, else 1.
finish() {
    [ -s err.txt ] && { echo "standard error:"; cat err.txt; }
    [ "$fail" -eq 0 ] && echo "ok"
    exit "$fail"
}

key() {   # held long enough for an update to see it
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.25
}
click() {   # click X Y [SETTLE]: window pixels; SETTLE seconds afterwards (default 0.3)
    xdotool mousemove --sync --window "$wid" "$1" "$2"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep "${3:-0.3}"
}
shot() { xwd -id "$wid" -silent | /usr/bin/convert xwd:- "$1"; }
# The colour of one pixel as "r,g,b" (0..255).
pixel() { /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
near() {   # near "r,g,b" "r,g,b" TOLERANCE: every channel within TOLERANCE
    awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { split(a, x, ","); split(b, y, ",");
        for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < -t || d > t) exit 1 } }'
}
# Field f (0-based) of the state file; nothing when there is none.
field() { [ -f .wexorastate ] && awk -F'|' -v f="$1" '{ print $(f + 1) }' .wexorastate; }
