#!/usr/bin/env bash
# Runs a command under a private Xvfb server (1280x720, 24-bit, Mesa's software renderer) and
# takes the server down afterwards. The server picks a free display itself, so tests may run in
# parallel. The command's exit code is passed on.
set -u

fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
xvfb_pid=$!
cleanup() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    rm -f "$fd_file"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "with_xvfb: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.05
done
display=$(head -n1 "$fd_file")
if [ -z "$display" ]; then
    echo "with_xvfb: Xvfb gave no display" >&2
    exit 1
fi

export DISPLAY=":$display"
unset WAYLAND_DISPLAY
"$@"
