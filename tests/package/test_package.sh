#!/usr/bin/env bash
# Builds the .deb, checks its metadata, unpacks it into a scratch root, and starts the installed
# program under the display: its window must appear and close cleanly.
#
# The package is made from a build of its own for the tests' local address, so that the
# installed program never reaches out to the real service; everything else is the same build.
set -euo pipefail
source_dir=$1 build_dir=$2 version=$3 close_window=$4 local_url=$5

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

package_build="$build_dir/package-test"
{
    cmake -S "$source_dir" -B "$package_build" -DBUILD_TESTING=OFF \
        "-DTARNWELL_START_URL=$local_url" &&
        cmake --build "$package_build" --parallel "$(nproc)" &&
        cpack --config "$package_build/CPackConfig.cmake" -B "$scratch/out"
} > "$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)

fail() { echo "FAIL: $*"; exit 1; }
[ "$(dpkg-deb -f "$deb" Package)" = tarnwell ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
# The engine's helper process and the X11 platform plugin are loaded at run time, so the
# package must name the packages that hold them; Wayland sessions get Qt's Wayland plugin.
depends=$(dpkg-deb -f "$deb" Depends)
owner() { dpkg-query -S "$1" | head -n 1 | cut -d: -f1; }
for needed in libqt6webenginewidgets6 libqt6webenginecore6-bin \
    "$(owner '*/qt6/plugins/platforms/libqxcb.so')"; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
[[ "$depends" != *qt6-qpa-plugins* ]] || fail "Depends names qt6-qpa-plugins: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ "$recommends" == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland: $recommends"

# Debian's own check: no error and no warning.
lint=$(lintian --fail-on error,warning "$deb" 2> "$scratch/lintian.log") ||
    fail "lintian: $lint $(cat "$scratch/lintian.log")"

root="$scratch/root"
dpkg -x "$deb" "$root"
# What software centres list: valid (its warnings count too) and naming the desktop entry.
metainfo="$root/usr/share/metainfo/com.tarnwell.Tarnwell.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metainfo"
validation=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "metainfo: $validation"
grep -qF '<launchable type="desktop-id">tarnwell.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name tarnwell.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the metainfo lacks release $version"
# Its warnings count too (two main categories would show the entry twice in menus).
validation=$(desktop-file-validate "$root/usr/share/applications/tarnwell.desktop" 2>&1) ||
    fail "desktop entry: $validation"
[ -z "$validation" ] || fail "desktop entry: $validation"
# It hands the program the links of the service (tarnwell:), which the desktop passes to it.
grep -qx 'Exec=tarnwell %u' "$root/usr/share/applications/tarnwell.desktop" || fail "Exec"
grep -qx 'MimeType=x-scheme-handler/tarnwell;' "$root/usr/share/applications/tarnwell.desktop" ||
    fail "the desktop entry does not take tarnwell: links"
grep -qx 'Icon=tarnwell' "$root/usr/share/applications/tarnwell.desktop" || fail "Icon"
for size in 16 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/tarnwell.png"
    [ -f "$icon" ] || fail "no icon at $size"
done
[ -x "$root/usr/bin/tarnwell" ] || fail "no program"
for language in en-US en-GB de-DE fr-FR es-ES; do
    [ -s "$root/usr/share/tarnwell/qtwebengine_dictionaries/$language.bdic" ] ||
        fail "no $language dictionary"
done
grep -aqF -- "$local_url" "$root/usr/bin/tarnwell" || fail "not built for $local_url"
if dpkg -c "$deb" | grep -q -E 'tarnwell_local|tst_|close_window|demo_server'; then
    fail "test programs in the package"
fi

# The installed program, in a HOME of its own. Nothing serves its local start address now, so
# it shows the engine's error page: the window is what counts.
mkdir -p "$scratch/home"
# Chromium's sandbox does not start as root; only then is it turned off.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/home" "$root/usr/bin/tarnwell" \
    > "$scratch/program.log" 2>&1 &
program=$!
# Ask the window to close until the program has ended: a request that comes while the window
# is still being set up may go unheard.
closed=no seen=no
for _ in $(seq 1 60); do
    if ! kill -0 "$program" 2>/dev/null; then
        closed=yes
        break
    fi
    "$close_window" Tarnwell && seen=yes
    sleep 0.5
done
if [ "$closed" != yes ] || [ "$seen" != yes ]; then
    kill "$program"
    cat "$scratch/program.log"
    fail "the window did not appear or did not close"
fi
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/program.log"; fail "program exited with $status"; }
# The installed program found the dictionaries installed with it.
grep -q "Spelling checked in .*en-US" "$scratch/program.log" ||
    { cat "$scratch/program.log"; fail "the program has no dictionaries"; }
echo "package: 1 passed, 0 failed"
