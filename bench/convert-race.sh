#!/usr/bin/env bash
# The conversion race: the 40-megapixel photo of open-race.sh converted to BMP by `lumbra --convert` and
# by libjpeg-turbo's `djpeg -bmp` (apt-get install libjpeg-turbo-progs), in interleaved rounds, each timed
# from exec to exit, with the ratio of each round. Another Lumbra (an older build, say) races as well when
# named.
# Usage: bench/convert-race.sh BUILD_DIR [ROUNDS] [OTHER_LUMBRA]
set -euo pipefail
build=$(realpath "${1:?the build folder, where src/shell/lumbra is}")
rounds=${2:-7}
other=${3:-}
lumbra="$build/src/shell/lumbra"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photo="$work/photo.jpg"
convert -seed 7 -size 7728x5152 plasma:magenta-purple -quality 92 "$photo"

milliseconds() {
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
# Once each first, for the file cache.
djpeg -bmp "$photo" >"$work/djpeg.bmp"
"$lumbra" --convert "$photo" "$work/lumbra.bmp"
for round in $(seq "$rounds"); do
    rm -f "$work/djpeg.bmp" "$work/lumbra.bmp" "$work/other.bmp"
    d=$(milliseconds sh -c 'djpeg -bmp "$1" >"$2"' - "$photo" "$work/djpeg.bmp")
    l=$(milliseconds "$lumbra" --convert "$photo" "$work/lumbra.bmp")
    line="round $round: djpeg -bmp $d ms, lumbra --convert $l ms, ratio $(awk "BEGIN{printf \"%.2f\", $l/$d}")"
    if [ -n "$other" ]; then
        o=$(milliseconds "$other" --convert "$photo" "$work/other.bmp")
        line="$line; other lumbra $o ms, ratio $(awk "BEGIN{printf \"%.2f\", $o/$d}")"
    fi
    echo "$line"
done
