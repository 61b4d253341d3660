#!/usr/bin/env bash
# The real program under Xvfb, copied alone into a folder without its data folder: it says once,
# in one line on standard error, which data folder it looked for, and then runs as always: the
# menu answers the keys and a game starts (its first puzzle line on standard output), though
# every picture, the font and every sound failed to load.
# Usage (inside with_xvfb.sh): no_data_folder.sh PROGRAM
set -u
source_program=$1
. "$(dirname "$0")/lib.sh"

mkdir alone
cp "$source_program" alone/zorb4k
program=$dir/alone/zorb4k
expected="zorb4k: no data folder at $(cd alone && pwd -P)/data"

start_program
xdotool windowfocus --sync "$wid" 2>/dev/null
check "no line naming the data folder on standard error (got: $(head -c 300 err.txt))" \
    wait_for 100 grep -qF "$expected" err.txt

# Loading takes about a second, and keys do nothing until it ends: Return is pressed until the
# game has started ("Start Game", then the preselected "Normal").
for _ in $(seq 60); do
    grep -q '^1:' out.txt && break
    key Return
done
check "no game started without the data folder (standard output: $(head -c 200 out.txt))" \
    wait_for 50 grep -q '^1:' out.txt

# Every loading stage has failed by now, and none of them said anything more.
check "standard error has $(wc -l <err.txt) lines, expected the one line" [ "$(wc -l <err.txt)" = 1 ]
stop_program
finish
