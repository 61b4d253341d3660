# Sourced by the e2e scripts that drive the real program under Xvfb (inside with_xvfb.sh): a
# scratch working directory removed at the end (the program is killed if it still runs), the
# failure flag with `check`, waits for what a step brings about, input through xdotool that the
# program is known to have seen, pictures of the window and their pixels.
# The caller sets `program` before sourcing; `$wid` is its window once `start_program` returns.
#
# No step sleeps for a fixed time and hopes: each waits for what it needs, checking every tenth
# of a second, for at most E2E_LIMIT seconds (default 60; a prefix such as `E2E_LIMIT=300
# wait_field ...` widens one wait), and a wait that runs out ends the script with a line naming
# what never came. Animations are waited for in frames of the program (`wait_frames`), which
# count its own updates, so a loaded machine only makes them take longer.
#
# The helpers:
#   start_program [COMMAND...]   start it, wait for its window and its first frame, focus it
#   wait_window                  (inside start_program) the window titled "Zorb 4k", in $wid
#   wait_frames N                N more frames drawn: at least N - 1 updates have run
#   wait_line REGEX              a line of standard output (out.txt) matching REGEX (grep -E)
#   wait_file PATH               a file exists
#   wait_field F VALUE [WHAT]    field F of the state file reads VALUE
#   wait_until WHAT COMMAND...   COMMAND succeeds
#   poll SECONDS COMMAND...      the same without ending the script: succeeds or not
#   die WHAT                     the script ends as failed, with the program's standard error
#   shot FILE                    a picture of the window (PNG)
#   wait_shot FILE WHAT COMMAND...   pictures into FILE until COMMAND (which reads FILE) succeeds
#   key KEY, click X Y           a press held until an update has seen it, and its release too
#   expect_exit WHAT, stop_program, finish, check, pixel, near, field
set -u
E2E_LIMIT=${E2E_LIMIT:-60}
# The helper programs built beside the tests (CTest names their folder; by hand, the build tree
# of the program is assumed).
tools=${ZORB_E2E_TOOLS:-$(cd "$(dirname "$program")" && pwd)/tests/e2e}

dir=$(mktemp -d)
pid=
wid=
cleanup() {
    # A program held with SIGSTOP is let go first, so that it can end.
    [ -n "$pid" ] && kill -CONT "$pid" 2>/dev/null && kill "$pid" 2>/dev/null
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

# die WHAT: the script ends here as failed, showing the program's standard error.
die() {
    echo "FAIL: $1"
    [ -s err.txt ] && { echo "standard error:"; cat err.txt; }
    exit 1
}

running() { [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; }
ended() { ! running; }
ended_note() { [ -n "$pid" ] && ended && echo " (the program has ended)"; }

# poll SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds, at most for
# SECONDS; succeeds when COMMAND did. Once the program has ended, nothing more can come: one last
# try decides.
poll() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        if [ -n "$pid" ] && ended; then
            "$@"
            return
        fi
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# wait_until WHAT COMMAND...: COMMAND succeeds within E2E_LIMIT seconds, or the script ends.
wait_until() {
    local what=$1
    shift
    poll "$E2E_LIMIT" "$@" && return 0
    [ -n "$pid" ] && ended && die "$what: the program has ended"
    die "$what: not within $E2E_LIMIT s"
}

# start_program [COMMAND...]: the program (run through COMMAND, e.g. env, when given) with no
# audio device, standard output in out.txt and standard error in err.txt; returns once its window
# has shown a frame and has the focus (without focus after having had it, the program runs no
# updates). The program flushes every line it prints, so no line-buffering wrapper is needed
# (preloading ones break sanitizers).
start_program() {
    ALSOFT_DRIVERS=none "$@" "$program" >out.txt 2>err.txt &
    pid=$!
    wait_window
    wait_frames 1
    xdotool windowfocus --sync "$wid" 2>/dev/null || die "the window $wid could not be given the focus"
}

window_found() {
    wid=$(xdotool search --name '^Zorb 4k$' 2>/dev/null | head -n1)
    [ -n "$wid" ]
}
wait_window() { wait_until 'no window titled "Zorb 4k" appeared' window_found; }

# wait_frames N: the program has drawn N frames since the call. It polls its events before every
# update and runs at least one update between two frames, so input sent before the call has
# been seen by an update once 2 frames came.
wait_frames() {
    local why
    why=$("$tools/e2e_wait_frames" "$wid" "$1" "$E2E_LIMIT" 2>&1) ||
        die "$1 frames did not come: $why$(ended_note)"
}

wait_line() {
    poll "$E2E_LIMIT" grep -qE "$1" out.txt ||
        die "no line matching '$1' on standard output within $E2E_LIMIT s$(ended_note) (it holds: $(head -c 200 out.txt))"
}
wait_file() { wait_until "no file $1" test -e "$1"; }

field_is() { [ "$(field "$1")" = "$2" ]; }
# wait_field F VALUE [WHAT]: field F of the state file (see `field`) reads VALUE.
wait_field() {
    poll "$E2E_LIMIT" field_is "$1" "$2" ||
        die "${3:-state field $1} reads '$(field "$1")' after $E2E_LIMIT s$(ended_note), expected $2"
}

shot() { xwd -id "$wid" -silent | /usr/bin/convert xwd:- "$1"; }
shot_then() { local file=$1; shift; shot "$file" && "$@"; }
# wait_shot FILE WHAT COMMAND...: pictures of the window into FILE until COMMAND succeeds.
wait_shot() {
    local file=$1 what=$2
    shift 2
    wait_until "the window never showed $what" shot_then "$file" "$@"
}

# expect_exit WHAT [COMMAND...]: the program ends after WHAT with exit code 0; COMMAND runs when
# it is still running after E2E_LIMIT seconds.
expect_exit() {
    local what=$1
    shift
    if ! poll "$E2E_LIMIT" ended; then
        echo "FAIL: still running $E2E_LIMIT s after $what"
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

# The program reads keys and buttons as held or not at each update, so a press is held until an
# update has seen it, and released until one has seen that, before the next step. A press that
# ends the program (its window goes away) has been seen as well.
seen_by_update() {
    local why code
    why=$("$tools/e2e_wait_frames" "$wid" 2 "$E2E_LIMIT" 2>&1)
    code=$?
    [ "$code" = 0 ] && return 0
    [ "$code" = 3 ] && [ -n "$pid" ] && poll "$E2E_LIMIT" ended && return 0
    die "a press was not seen by an update: $why$(ended_note)"
}
key() {
    xdotool keydown "$1"
    seen_by_update
    xdotool keyup "$1"
    seen_by_update
}
click() {   # click X Y: window pixels
    xdotool mousemove --sync --window "$wid" "$1" "$2"
    xdotool mousedown 1
    seen_by_update
    xdotool mouseup 1
    seen_by_update
}
# The colour of one pixel as "r,g,b" (0..255).
pixel() { /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
near() {   # near "r,g,b" "r,g,b" TOLERANCE: every channel within TOLERANCE
    awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { split(a, x, ","); split(b, y, ",");
        for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < -t || d > t) exit 1 } }'
}
# Field f (0-based) of the state file; nothing when there is none.
field() { [ -f .wexorastate ] && awk -F'|' -v f="$1" '{ print $(f + 1) }' .wexorastate; }
