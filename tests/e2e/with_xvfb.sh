#!/usr/bin/env bash
# Runs a command under a private Xvfb server (1280x720, 24-bit, Mesa's software renderer) and
# takes the server down afterwards. The server picks a free display itself, so tests may run in
# parallel. The command's exit code is passed on.
# -noreset: by default the server resets whenever its last client leaves, and a client that
# connects meanwhile (the program starting while an xdotool query ends) is turned away with
# "cannot open display".
set -u

fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$fd_file" 2>/dev/null &
xvfb_pid=$!
cleanup() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    rm -f "$fd_file"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server writes its display number once it accepts connections: waited for up to 60 s, as
# a loaded machine may start it slowly.
end=$((SECONDS + 60))
until [ -n "$(head -n1 "$fd_file")" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "with_xvfb: Xvfb did not start" >&2
        exit 1
    fi
    if [ "$SECONDS" -ge "$end" ]; then
        echo "with_xvfb: Xvfb gave no display within 60 s" >&2
        exit 1
    fi
    sleep 0.05
done
display=$(head -n1 "$fd_file")

export DISPLAY=":$display"
unset WAYLAND_DISPLAY
"$@"
