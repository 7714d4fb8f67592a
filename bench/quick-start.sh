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

# Each program's settings and caches in a home of the race's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

Xvfb -displayfd 4 -screen 0 1920x1080x24 -nolisten tcp -dpi 96 -noreset 4>"$work/display" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable &
openbox_pid=$!
sleep 1

LUMBRA_QUICK_START_PHOTO="$photo" "$build/bench/quick_start_bench" "$@"
