#!/usr/bin/env bash
# Runs a test on a virtual X display of its own, for tests that type into their window: on a
# shared display another program's window (a parallel test's, or a desktop's) could take the
# keyboard focus from them. Xvfb picks a free display number itself (-displayfd), so parallel
# runs never race for one. Options, before the command:
#   --size WxH         the screen's size (1920x1080 without it)
#   --window-manager   Openbox runs on the display, for tests of what a window manager does to
#                      a window (its frame, its placement, maximising), with settings of its own
set -euo pipefail
size=1920x1080
window_manager=false
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size=$2; shift 2 ;;
        --window-manager) window_manager=true; shift ;;
        *) break ;;
    esac
done
scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$scratch/display" \
    > "$scratch/xvfb.log" 2>&1 &
pids=($!)
for _ in $(seq 1 100); do
    [ -s "$scratch/display" ] && break
    kill -0 "${pids[0]}" 2>/dev/null || { cat "$scratch/xvfb.log"; exit 1; }
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"
if $window_manager; then
    # Openbox runs its --startup command once it manages the screen.
    XDG_CONFIG_HOME="$scratch/config" openbox --sm-disable \
        --startup "touch $scratch/window-manager-ready" > "$scratch/openbox.log" 2>&1 &
    pids=("$!" "${pids[@]}")
    for _ in $(seq 1 300); do
        [ -e "$scratch/window-manager-ready" ] && break
        kill -0 "${pids[0]}" 2>/dev/null || { cat "$scratch/openbox.log"; exit 1; }
        sleep 0.1
    done
    [ -e "$scratch/window-manager-ready" ] || { echo "Openbox did not start"; exit 1; }
fi
"$@"
