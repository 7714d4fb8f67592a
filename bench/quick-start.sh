#!/usr/bin/env bash
# The quick-start race: Lumbra and every other paint program installed here, each started with the same
# 40-megapixel photo on a private X server with a window manager, timed from exec to the photo's pixels
# on the screen. Install the other programs first to have them in the race, for instance:
#     apt-get install mtpaint kolourpaint gimp krita mypaint grafx2 xpaint drawing lazpaint-qt5
# Usage: bench/quick-start.sh BUILD_DIR [benchmark options]
set -euo pipefail
build=$(realpath "${1:?the build folder, where bench/quick_start_bench is}")
shift
work=$(mktemp -d)
trap 'kill "${openbox_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# A photo of 7728 x 5152 pixels, as a 40-megapixel camera takes them, of cloudy purples (a plasma
# fractal, the same for every run), saved at a camera's quality.
photo="$work/photo.jpg"
convert -seed 7 -size 7728x5152 plasma:magenta-purple -quality 92 "$photo"

source "$(dirname "$0")/private-desktop.sh"
start_private_desktop

LUMBRA_QUICK_START_PHOTO="$photo" "$build/bench/quick_start_bench" "$@"
