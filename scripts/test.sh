#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test: unit and game tests on
# the headless backend, the real window and sound under Xvfb, the tests again under the address
# and undefined-behaviour sanitizers (but the slow one), and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORB_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE slow

# The fuzz targets, built with clang and each run for a fixed number of inputs over its stored
# corpus, so that the fuzz build keeps linking and running.
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$jobs" --target zorb_state_fuzzer zorb_answer_fuzzer zorb_picture_fuzzer
bash tests/fuzz/run.sh build-fuzz
