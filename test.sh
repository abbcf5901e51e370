#!/usr/bin/env bash
# Builds every program and test under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them all through CTest. The exit status is the result.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
# The browser page and its test in Chromium (tests/web) run with the rest; OFF leaves them out.
BELVU_WEB_TEST=ON
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBELVU_SANITIZE=ON \
  -DBELVU_WEB_TEST=$BELVU_WEB_TEST >/dev/null
cmake --build build-san
# Tests never depend on the machine's zone or user folder (CTest sets both for each test;
# these cover any program a test starts on its own).
export TZ=America/New_York
export XDG_DATA_HOME="$PWD/build-san/tests/user-data"
# Scratch folders inside this build: two clones testing at once on one machine would
# otherwise share /tmp names and remove each other's files.
export TMPDIR="$PWD/build-san/tests/tmp"
mkdir -p "$TMPDIR"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-san
ctest --output-on-failure -j "$(nproc)"
