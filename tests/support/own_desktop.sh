#!/usr/bin/env bash
# Runs a test on a virtual X display of its own with a window manager (Openbox), for tests of
# what a window manager does to a window: its frame, its placement, maximising. The first
# argument is the screen's size (e.g. 1366x768). Xvfb picks a free display number itself.
set -euo pipefail
size=$1
shift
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
# A configuration folder of its own, so that no user's Openbox settings apply.
XDG_CONFIG_HOME="$scratch/config" openbox --sm-disable > "$scratch/openbox.log" 2>&1 &
pids=("$!" "${pids[@]}")
"$@"
