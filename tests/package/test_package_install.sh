#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a throwaway root and starts the installed app,
# with its installed embedded server, to the sign-in screen.
#   test_package_install.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: test_package_install.sh BUILD_DIR}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(find "$work/pkg" -maxdepth 1 -name 'quendra_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no .deb produced"

# The libraries found by dpkg-shlibdeps and the run-time pieces Qt loads by name.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6quick6 libqt6keychain1 libsodium qml6-module-qtquick-controls fonts-noto-color-emoji; do
    grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
lib=$(find "$root/usr/lib" -name 'libApp.so' | head -n 1)
for f in usr/bin/quendra usr/bin/quendra-server usr/share/applications/app.quendra.Quendra.desktop \
    usr/share/metainfo/app.quendra.Quendra.metainfo.xml usr/share/icons/hicolor/scalable/apps/app.quendra.Quendra.svg \
    usr/share/icons/hicolor/256x256/apps/app.quendra.Quendra.png usr/share/quendra/assets/boom.wav; do
    [ -e "$root/$f" ] || fail "missing /$f"
done
[ -n "$lib" ] || fail "missing the app library"
# Nothing of the build tree may be reachable from the installed program.
runpath=$(readelf -d "$root/usr/bin/quendra" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
case "$runpath" in *"$build"*|"") fail "quendra's run path is '$runpath'" ;; esac

home="$work/home"
mkdir -p "$home/run" && chmod 700 "$home/run"
unset QT_QPA_PLATFORM QT_QUICK_BACKEND QUENDRA_BACKEND_URL QUENDRA_ASSETS_DIR LD_LIBRARY_PATH
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
set +e
HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/run" QUENDRA_SCREENSHOT="$work/installed.png" QUENDRA_SCREENSHOT_DELAY_MS=4000 \
    timeout 60 "$root/usr/bin/quendra" >"$work/app.log" 2>&1
status=$?
set -e
cat "$work/app.log"
[ "$status" -eq 0 ] || fail "the installed app exited with $status"
grep -q "screenshot saved to .* (page loginView)" "$work/app.log" || fail "the installed app did not reach the sign-in screen"
mkdir -p "$build/test-output/package_install" && cp "$work/installed.png" "$build/test-output/package_install/"
echo "PASS: $(basename "$deb") installs and opens on the sign-in screen"
