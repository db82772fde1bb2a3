#!/usr/bin/env bash
# Runs a test on a virtual X display of its own, for tests that type into their window: on a
# shared display another program's window (a parallel test's, or a desktop's) could take the
# keyboard focus from them. The display's number is the first free one of a range, 100-399
# unless TARNWELL_TEST_DISPLAYS or --displays says another (FIRST-LAST), so that the tests
# never take a number the machine's own X servers use; parallel runs that try the same number
# find it taken (Xvfb's lock) and go on to the next. Options, before the command:
#   --size WxH           the screen's size (1920x1080 without it)
#   --displays FIRST-LAST the range of display numbers to take one from
#   --window-manager     Openbox runs on the display, for tests of what a window manager does
#                        to a window (its frame, its placement, maximising), with settings of
#                        its own
set -euo pipefail
size=1920x1080
displays=${TARNWELL_TEST_DISPLAYS:-100-399}
window_manager=false
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size=$2; shift 2 ;;
        --displays) displays=$2; shift 2 ;;
        --window-manager) window_manager=true; shift ;;
        *) break ;;
    esac
done
if ! [[ "$displays" =~ ^([0-9]+)-([0-9]+)$ ]] || [ "${BASH_REMATCH[1]}" -gt "${BASH_REMATCH[2]}" ]
then
    echo "own_display.sh: the range of displays is FIRST-LAST, not \"$displays\"" >&2
    exit 2
fi
first_display=${BASH_REMATCH[1]} last_display=${BASH_REMATCH[2]}
scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$scratch"
}
trap cleanup EXIT
# Xvfb writes the number once it serves the display; it ends at once where another server
# holds the number.
start_xvfb() {
    : > "$scratch/display"
    Xvfb ":$1" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$scratch/display" \
        > "$scratch/xvfb.log" 2>&1 &
    pids=($!)
    for _ in $(seq 1 100); do
        [ -s "$scratch/display" ] && return 0
        kill -0 "${pids[0]}" 2>/dev/null || { wait "${pids[0]}" 2>/dev/null; return 1; }
        sleep 0.1
    done
    echo "Xvfb did not start on :$1" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
}
started=false
for number in $(seq "$first_display" "$last_display"); do
    [ -e "/tmp/.X$number-lock" ] && continue
    if start_xvfb "$number"; then
        started=true
        break
    fi
done
$started || { echo "own_display.sh: no display of $displays is free" >&2; exit 1; }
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
