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

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
Xvfb -displayfd 4 -screen 0 1920x1080x24 -nolisten tcp -dpi 96 -noreset 4>"$work/display" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable &
openbox_pid=$!
sleep 1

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
