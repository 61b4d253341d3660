#!/usr/bin/env bash
# Runs each fuzz target of a clang build for a fixed number of inputs over its stored corpus, with a
# fixed seed: a short check, made by every test run, that the targets link, start and find nothing
# on the way. It is no search; ten-minute runs are made by hand (CMakeLists.txt says how).
# Usage: run.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
artifacts=$build/fuzz-artifacts
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# target, its corpus, inputs to run beyond the corpus
run() {
    local name=$1 corpus=$here/corpus/$2 runs=$3
    local log=$artifacts/$name.log
    mkdir -p "$artifacts" "$scratch/$name"
    local start=$SECONDS
    if ! "$build/tests/fuzz/zorb_${name}_fuzzer" -seed=1 -runs="$runs" -print_final_stats=1 \
            -artifact_prefix="$artifacts/$name-" "$scratch/$name" "$corpus" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz: $name failed; its log and the input are in $artifacts" >&2
        exit 1
    fi
    local units cov
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
    echo "fuzz: $name: $units inputs in $((SECONDS - start)) s, $cov, nothing found"
}

run state state 3000
run answer answer 30000
run picture picture 30000
