#!/usr/bin/env bash
# Builds the browser page of belvu into build-web/ (belvu.html, belvu.js, belvu.wasm,
# belvu.data) with Debian's Emscripten, offline, packing the data folder of a native build.
#   scripts/web.sh [NATIVE_BUILD_FOLDER]     (default: build, made here when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build}

if [ ! -f "$native/share/belvu/world.glo" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$native" -j "${BELVU_JOBS:-4}"
fi

# Debian's Emscripten finds its JavaScript parser among Debian's Node modules only.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The page packs what the program ships, not what a run left in the folder.
stage=build-web/data
rm -rf "$stage"
mkdir -p "$stage"
find "$native/share/belvu" -maxdepth 1 -type f \
  ! -name last.stt ! -name pcclock.txt ! -name '*.png' ! -name '*.tmp' ! -name '.*' \
  -exec cp -p {} "$stage/" \;

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DBELVU_WEB=ON \
  -DBELVU_WEB_DATA="$PWD/$stage" >/dev/null
cmake --build build-web --target belvu -j "${BELVU_JOBS:-4}"
echo "The page is build-web/belvu.html (serve the folder over HTTP: ./web.sh)"
