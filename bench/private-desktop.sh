# Sourced by the race scripts: a desktop of the race's own in the folder $work, a private home for each
# program's settings and caches, Xvfb of the size given (1920x1080 by default) and openbox. The caller's
# EXIT trap ends "$openbox_pid" and "$xvfb_pid".
start_private_desktop() {
    local screen=${1:-1920x1080}
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
    export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
    Xvfb -displayfd 4 -screen 0 "${screen}x24" -nolisten tcp -dpi 96 -noreset 4>"$work/display" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    openbox --sm-disable &
    openbox_pid=$!
    sleep 1
}
