# Debian packages the project needs, installed idempotently. Sourced by run.sh and test.sh.

QUENDRA_BUILD_PACKAGES="cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-declarative-private-dev
  qt6-multimedia-dev qt6-speech-dev qt6-svg-dev qcoro-qt6-dev qtkeychain-qt6-dev
  libboost1.81-dev libsodium-dev libpq-dev"

QUENDRA_RUNTIME_PACKAGES="qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-psql libqt6svg6 qt6-speech-speechd-plugin
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtquick-shapes qml6-module-qtmultimedia qml6-module-qtcore
  fonts-noto-cjk fonts-noto-color-emoji gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng gnome-keyring dbus"

# postgresql: the server tests start throwaway clusters of their own with its initdb and pg_ctl.
# dpkg-dev, binutils, desktop-file-utils, appstream: the package is built, inspected and validated.
QUENDRA_TEST_PACKAGES="qml6-module-qttest xvfb xauth xdotool clang-format clang-tidy git postgresql
  dpkg-dev binutils desktop-file-utils appstream"

quendra_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
            return 1
        fi
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

quendra_configure_and_build() {
    local build_dir="$1"
    shift
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    # shellcheck disable=SC2086
    cmake -S "$QUENDRA_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QUENDRA_CONFIGURE_ARGS:-}
    cmake --build "$build_dir" -j "$jobs" "$@"
}
