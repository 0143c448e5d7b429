#!/usr/bin/env bash
# Builds the suite and its Debian package; prints the package's path on the last line.
#   scripts/package-deb.sh [OUTPUT_FOLDER]      (default: the build folder's packages/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QORDA_BUILD_DIR:-$top/build}
out=${1:-$build/packages}
if [ ! -f "$build/CMakeCache.txt" ]; then
  "$top/scripts/build.sh" >&2
else
  cmake --build "$build" >&2
fi
mkdir -p "$out"
(cd "$build" && cpack --config QordaCPackConfig.cmake -G DEB -B "$out" >&2)
rm -rf "$out/_CPack_Packages"
deb=$(ls -t "$out"/qorda_*.deb | head -n 1)
echo "$deb"
