#!/usr/bin/env bash
# The opening race: a 40-megapixel photo (7728 x 5152, a plasma of purples saved at a camera's quality)
# opened by Lumbra and by mtPaint in interleaved rounds on a private X server with a window manager, each
# timed from exec to the window's title that names the photo, with the program's peak memory then; and
# Lumbra's empty window's peak memory, which the photo's is counted above. mtPaint is in the race when it
# is installed (apt-get install mtpaint). Another Lumbra (an older build, say) races as well when named.
# Usage: bench/open-race.sh BUILD_DIR [ROUNDS] [OTHER_LUMBRA]
set -euo pipefail
build=$(realpath "${1:?the build folder, where bench/open_race is}")
rounds=${2:-5}
other=${3:-}
race="$build/bench/open_race"
lumbra="$build/src/shell/lumbra"
work=$(mktemp -d)
trap 'kill "${openbox_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

photo="$work/photo.jpg"
convert -seed 7 -size 7728x5152 plasma:magenta-purple -quality 92 "$photo"

source "$(dirname "$0")/private-desktop.sh"
start_private_desktop

contenders=("lumbra|$lumbra")
[ -n "$other" ] && contenders+=("other lumbra|$other")
command -v mtpaint >/dev/null && contenders+=("mtpaint|mtpaint")
# Once each first: the file cache, and each program's first-start work.
for contender in "${contenders[@]}"; do "$race" photo.jpg "${contender#*|}" "$photo" >/dev/null; done
echo "empty lumbra window: $("$race" --settle 1000 'Lumbra - Dibujo' "$lumbra")"
for round in $(seq "$rounds"); do
    for contender in "${contenders[@]}"; do
        echo "round $round, ${contender%%|*}: $("$race" photo.jpg "${contender#*|}" "$photo")"
    done
done
