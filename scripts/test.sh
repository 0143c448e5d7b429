#!/usr/bin/env bash
# Fresh machine to green tests: installs what is missing, builds, runs every test headless.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${QORDA_BUILD_DIR:-$top/build}
export QT_QPA_PLATFORM=offscreen
export QT_MEDIA_BACKEND=gstreamer
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
trap 'rm -rf "$runtime"' EXIT
cd "$build"
ctest --output-on-failure --timeout 900 -j "$(nproc)"
# The Debian package: built, installed, run, removed (as root only; see the script).
"$top/scripts/test-package.sh"
