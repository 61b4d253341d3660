#!/usr/bin/env bash
# Without a display the program says so in one line on standard error and exits non-zero.
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$program" >out.txt 2>err.txt
code=$?
fail=0
if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
    echo "FAIL: exit code $code, expected a failure code"
    fail=1
fi
lines=$(wc -l <err.txt)
if [ "$lines" -ne 1 ]; then
    echo "FAIL: $lines lines on standard error, expected 1:"
    cat err.txt
    fail=1
fi
if [ -e .wexorastate ]; then
    echo "FAIL: a state file was written"
    fail=1
fi
[ "$fail" -eq 0 ] && echo "ok: exit code $code, stderr: $(cat err.txt)"
exit "$fail"
