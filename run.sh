#!/usr/bin/env bash
# Installs what the app needs, builds it and opens it (on the embedded local backend unless a
# backend URL is configured in ~/.config/quendra/quendra.conf or QUENDRA_BACKEND_URL).
set -euo pipefail
QUENDRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$QUENDRA_ROOT/tools/deps.sh"

# shellcheck disable=SC2086
quendra_install_packages $QUENDRA_BUILD_PACKAGES $QUENDRA_RUNTIME_PACKAGES
quendra_configure_and_build "$QUENDRA_ROOT/build" --target quendra quendra-server

app="$QUENDRA_ROOT/build/bin/quendra"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found; opening the app on a virtual X display (xvfb-run)."
    # shellcheck disable=SC2086
    quendra_install_packages xvfb xauth
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$app" "$@"
fi
exec "$app" "$@"
