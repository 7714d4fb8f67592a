#!/usr/bin/env bash
# The clipboard race: Lumbra opens a photo of SIDE x SIDE pixels on a private X server with a window
# manager, copies it with Ctrl+C, and another program (xclip) pastes it as TYPE, while window_ping pings
# the window all along. Prints the paste's time from the key and from the request, the size of what came,
# and the longest the window took to answer.
# Usage: bench/clipboard-serve.sh BUILD_DIR [SIDE] [TYPE] [LUMBRA_BINARY]
# LUMBRA_CLIPBOARD_PHOTO names a photo to use instead (ImageMagick's limits refuse a plasma of 100 MP).
set -euo pipefail
build=$(realpath "${1:?the build folder, where bench/window_ping is}")
side=${2:-6000}
type=${3:-image/png}
lumbra=${4:-$build/src/shell/lumbra}
work=$(mktemp -d)
trap 'kill "${ping_pid:-}" "${lumbra_pid:-}" "${openbox_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

photo=${LUMBRA_CLIPBOARD_PHOTO:-$work/photo.jpg}
[ -n "${LUMBRA_CLIPBOARD_PHOTO:-}" ] || convert -seed 7 -size "${side}x${side}" plasma:magenta-purple -quality 92 "$photo"

source "$(dirname "$0")/private-desktop.sh"
start_private_desktop 1280x1024

"$lumbra" "$photo" &
lumbra_pid=$!
window=""
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Lumbra' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no Lumbra window" >&2; exit 1; }
# The photo is in once the window answers a ping at once after having had time to load it.
sleep 3

now() { date +%s.%N; }
xdotool key --window "$window" ctrl+c
pressed=$(now)
"$build/bench/window_ping" "$window" >"$work/ping" &
ping_pid=$!
until xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx "$type"; do sleep 0.02; done
asked=$(now)
xclip -selection clipboard -t "$type" -o >"$work/pasted"
done_at=$(now)
kill -INT "$ping_pid"
wait "$ping_pid" || true
ping_pid=""
printf '%s %s of %sx%s: %.2f s from the key, %.2f s from the request, %s bytes, %s; %s\n' \
    "$(basename "$lumbra")" "$type" "$(identify -format '%w' "$photo")" "$(identify -format '%h' "$photo")" \
    "$(echo "$done_at - $pressed" | bc)" "$(echo "$done_at - $asked" | bc)" \
    "$(stat -c %s "$work/pasted")" "$(identify -format '%wx%h' "$work/pasted" 2>/dev/null || echo 'unreadable')" \
    "$(cat "$work/ping")"
