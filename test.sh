#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything and runs the whole test suite.
# Exits non-zero when anything fails.
set -euo pipefail
QUENDRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$QUENDRA_ROOT/tools/deps.sh"

# shellcheck disable=SC2086
quendra_install_packages $QUENDRA_BUILD_PACKAGES $QUENDRA_RUNTIME_PACKAGES $QUENDRA_TEST_PACKAGES
quendra_configure_and_build "$QUENDRA_ROOT/build"

cd "$QUENDRA_ROOT/build"
# A private D-Bus session with an unlocked keyring (for the credential tests) and a virtual
# display (for the end-to-end tests); unit and QML tests render offscreen by themselves.
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- sh -c '
    echo -n quendra-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"' ctest "$@"
