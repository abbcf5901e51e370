#!/usr/bin/env bash
# Renders every frame of frames.txt with render-frame and either keeps them (make) or compares
# them byte for byte with frames kept earlier (check).
#   compare_frames.sh make|check RENDER_FRAME MAP_DIR FRAMES_DIR
set -u
mode=${1:?make or check}
prog=${2:?render-frame program}
map=${3:?map folder}
dir=${4:?frames folder}
list="$(dirname "$0")/frames.txt"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$dir"
count=0 differ=0 failed=0
while read -r name args; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    count=$((count + 1))
    out="$scratch/$name.png"
    # shellcheck disable=SC2086 # the options are split on purpose
    "$prog" --map "$map" $args --out "$out" >"$scratch/$name.log" 2>&1
    echo "exit $?" >>"$scratch/$name.log"
    if [[ "$mode" == make ]]; then
        cp "$out" "$dir/$name.png" 2>/dev/null || failed=$((failed + 1))
        cp "$scratch/$name.log" "$dir/$name.log"
    elif ! cmp -s "$out" "$dir/$name.png" || ! cmp -s "$scratch/$name.log" "$dir/$name.log"; then
        echo "DIFFERS: $name"
        differ=$((differ + 1))
    fi
done <"$list"
echo "$mode: $count frames, $differ differ, $failed not written"
[[ $differ -eq 0 && $failed -eq 0 ]]
