#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs the whole test suite.
# Exits non-zero when anything fails.
set -euo pipefail
QUENDRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$QUENDRA_ROOT/tools/deps.sh"

# shellcheck disable=SC2086
quendra_install_packages $QUENDRA_BUILD_PACKAGES $QUENDRA_RUNTIME_PACKAGES $QUENDRA_TEST_PACKAGES
# Warnings in our own code fail the build here, so none reach main.
QUENDRA_CONFIGURE_ARGS="-DQUENDRA_WERROR=ON" quendra_configure_and_build "$QUENDRA_ROOT/build"

cd "$QUENDRA_ROOT/build"
# Tests never touch the user's own data, keyring or configuration.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A private D-Bus session with an unlocked keyring (for the credential tests) and a virtual
# display (for the end-to-end tests); unit and QML tests render offscreen by themselves.
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- sh -c '
    echo -n quendra-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"' ctest "$@"
