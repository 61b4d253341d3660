#!/usr/bin/env bash
# The real program under Xvfb, copied alone into a folder without its data folder: it says once,
# in one line on standard error, which data folder it looked for, and then runs as always: the
# menu answers the keys and a game starts (its first puzzle line on standard output), though
# every picture, the font and every sound failed to load.
# Usage (inside with_xvfb.sh): no_data_folder.sh PROGRAM
set -u
program=$1
. "$(dirname "$0")/lib.sh"

mkdir alone
cp "$program" alone/zorb4k
program=$dir/alone/zorb4k
expected="zorb4k: no data folder at $(cd alone && pwd -P)/data"

start_program
wait_until "no line naming the data folder on standard error" grep -qF "$expected" err.txt

# Loading takes about a second, and keys do nothing until it ends: Return is pressed until the
# game has started ("Start Game", then the preselected "Normal").
for _ in $(seq 60); do
    grep -q '^1:' out.txt && break
    key Return
done
wait_line '^1:'

# Every loading stage has failed by now, and none of them said anything more.
check "standard error has $(wc -l <err.txt) lines, expected the one line" [ "$(wc -l <err.txt)" = 1 ]
stop_program
finish
