#!/usr/bin/env bash
# Builds everything and opens the globe in a window (or, with no display, runs it headless,
# writes a shot of the screen and says where it is).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

program=build/bin/belvu
share=build/share/belvu

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$PWD/build/run-shot.png"
  script="$PWD/build/run-shot.script"
  # Past the title picture: the first time-out draws the globe.
  printf 'wait 21\nshot %s\n' "$shot" > "$script"
  echo "No display found: running belvu headless instead."
  "$program" --headless --script "$script" --dir "$share" "$@" || true
  echo "The screen it showed is in $shot"
else
  exec "$program" --dir "$share" "$@"
fi
