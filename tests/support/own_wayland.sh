#!/usr/bin/env bash
# Runs a test on a Wayland compositor of its own, as most Linux desktops start Qt programs on
# Wayland today: Weston, shown in a virtual X display of its own (own_display.sh), whose
# keyboard and pointer it hands on as its seat (its headless backend has no seat, and Qt's
# Wayland client then crashes as a page's field takes the focus). The command runs with Qt's
# Wayland platform and no X display. WAYLAND_DISPLAY is the socket's whole path, so that the
# test may set a runtime folder of its own.
set -euo pipefail
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
# Weston 10 (Debian 12) names its backend by its module; later ones by its name too.
XDG_RUNTIME_DIR="$runtime" weston --backend=x11-backend.so --socket=wayland-test \
    --width=1600 --height=1000 --idle-time=0 > "$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
    [ -S "$runtime/wayland-test" ] && break
    kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log"; exit 1; }
    sleep 0.1
done
[ -S "$runtime/wayland-test" ] || { echo "Weston did not start"; exit 1; }
unset DISPLAY XAUTHORITY
export WAYLAND_DISPLAY="$runtime/wayland-test" QT_QPA_PLATFORM=wayland
"$@"
