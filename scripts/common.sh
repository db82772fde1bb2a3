# Shared by the scripts: the packages the project needs, and its build.
set -euo pipefail

project_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${TARNWELL_BUILD_DIR:-$project_dir/build}"

# Debian/Ubuntu packages: the toolchain, Qt 6 with Qt Quick (whose scene graph the engine draws
# into), Qt WebEngine and Qt PDF (a PDF's own pages printed), libpsl (the Public Suffix
# List), GIO (GNOME's proxy settings), libwayland-client (whether a Wayland compositor has a
# seat), and what the tests run with
# (a virtual X server, openssl and certutil for the throwaway test CA, and for the package
# test dpkg-shlibdeps with the file command that CPack asks it through, lintian, and the checks
# of the desktop entry and the AppStream metainfo, GNOME's proxy settings' schema, pdftotext of poppler-utils, which reads the text of a printed page, Openbox, the
# window manager the window's own tests run under, Weston with Qt's Wayland platform, on which
# the program is tested as Wayland desktops start it, and dbus-run-session of dbus-daemon, which
# gives the engine tests a session bus of their own), MIT Kerberos' KDC, its admin tool and
# kinit, with which the program test signs a user in to a realm of its own; for the spelling, Qt's dictionary converter
# and the Hunspell dictionaries the program ships (cmake/Dictionaries.cmake).
packages=(
    build-essential cmake
    qt6-base-dev qt6-declarative-dev qt6-webengine-dev qt6-pdf-dev libgl-dev libx11-dev libpsl-dev libsodium-dev
    libglib2.0-dev gsettings-desktop-schemas libwayland-dev
    xvfb xauth libnss3-tools openssl fonts-dejavu-core dpkg-dev file desktop-file-utils
    lintian appstream
    poppler-utils openbox dbus-daemon weston qt6-wayland krb5-kdc krb5-admin-server krb5-user
    qt6-webengine-dev-tools hunspell-en-us hunspell-en-gb hunspell-de-de hunspell-fr-classical
    hunspell-es
)

install_missing_packages() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}"
}

build() {
    local options=()
    [ -n "${TARNWELL_START_URL:-}" ] && options+=("-DTARNWELL_START_URL=$TARNWELL_START_URL")
    [ -n "${TARNWELL_UPDATE_FEED:-}" ] && options+=("-DTARNWELL_UPDATE_FEED=$TARNWELL_UPDATE_FEED")
    [ -n "${TARNWELL_UPDATE_KEY:-}" ] && options+=("-DTARNWELL_UPDATE_KEY=$TARNWELL_UPDATE_KEY")
    cmake -S "$project_dir" -B "$build_dir" "${options[@]}"
    cmake --build "$build_dir" --parallel "$(nproc)"
}

# Chromium starts its sandbox only for a normal user; as root (containers, CI) it must be off.
engine_environment() {
    if [ "$(id -u)" -eq 0 ]; then
        export QTWEBENGINE_DISABLE_SANDBOX=1
    fi
}
