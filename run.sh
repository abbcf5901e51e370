#!/usr/bin/env bash
# Builds the programs and their data (not the tests) and opens the globe in a window, or,
# with no display, runs it headless, writes a shot of the screen and says where it is.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target globe

# build/bin/belvu finds its data in build/share/belvu by itself, as an installed one does,
# and keeps your own files in ${XDG_DATA_HOME:-~/.local/share}/belvu.
program=build/bin/belvu

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$PWD/build/run-shot.png"
  script="$PWD/build/run-shot.script"
  rm -f "$shot"
  # Past the title picture: the first time-out draws the globe.
  printf 'wait 21\nshot %s\n' "$shot" > "$script"
  echo "No display found: running belvu headless instead."
  status=0
  # The headless clock would start at its fixed test moment: show the present instead (a
  # --clock of the caller's comes later and wins).
  now=$(date +%Y-%m-%dT%H:%M:%S)
  "$program" --headless --script "$script" --clock "$now" "$@" || status=$?
  if [ "$status" -ne 0 ] || [ ! -f "$shot" ]; then
    echo "run.sh: belvu failed (exit status $status); no picture of the screen was made." >&2
    exit $((status == 0 ? 1 : status))
  fi
  echo "The screen it showed is in $shot"
else
  exec "$program" "$@"
fi
