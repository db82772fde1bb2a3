#!/usr/bin/env bash
# Runs a test on a virtual X display of its own, for tests that type into their window: on a
# shared display another program's window (a parallel test's, or a desktop's) could take the
# keyboard focus from them. Xvfb picks a free display number itself (-displayfd), so parallel
# runs never race for one.
set -euo pipefail
scratch=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$scratch/display" \
    > "$scratch/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 1 100); do
    [ -s "$scratch/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$scratch/xvfb.log"; exit 1; }
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n 1 "$scratch/display")" "$@"
