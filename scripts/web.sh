#!/usr/bin/env bash
# Builds the browser page of belvu (belvu.html, belvu.js, belvu.wasm, belvu.data) with
# Debian's Emscripten, offline, packing the data folder of a native build.
#   scripts/web.sh                                 native build in build/ (brought up to
#                                                  date first), page in build-web/
#   scripts/web.sh NATIVE_BUILD [PAGE_FOLDER]      an existing native build, as it stands
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build}
out=${2:-build-web}

if [ $# -eq 0 ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$native" --target globe -j "${BELVU_JOBS:-4}"
fi
if [ ! -f "$native/share/belvu/world.glo" ]; then
  echo "web.sh: $native/share/belvu holds no map data; build it first" >&2
  exit 66
fi

# Debian's Emscripten finds its JavaScript parser among Debian's Node modules only.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The page packs what the program ships, not what a run left in the folder.
stage=$out/data
rm -rf "$stage"
mkdir -p "$stage"
find "$native/share/belvu" -maxdepth 1 -type f \
  ! -name last.stt ! -name pcclock.txt ! -name '*.png' ! -name '*.tmp' ! -name '.*' \
  -exec cp -p {} "$stage/" \;

emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBELVU_WEB=ON \
  -DBELVU_WEB_DATA="$(cd "$stage" && pwd)" >/dev/null
cmake --build "$out" --target belvu -j "${BELVU_JOBS:-4}"

# What a visitor downloads, compressed as a server would send it.
size=0
for f in belvu.html belvu-page.js belvu.js belvu.wasm belvu.data; do
  size=$((size + $(gzip -9c "$out/$f" | wc -c)))
done
echo "The page is $out/belvu.html: $((size / 1024)) KiB to download with gzip (serve it: ./web.sh)"
