#!/usr/bin/env bash
# Fresh machine to green tests: installs what is missing, builds, runs every test headless.
# QORDA_WERROR=ON (as CI sets it) turns compiler warnings into errors.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" -DCMAKE_COMPILE_WARNING_AS_ERROR="${QORDA_WERROR:-OFF}"
build=${QORDA_BUILD_DIR:-$top/build}
export QT_QPA_PLATFORM=offscreen
export QT_MEDIA_BACKEND=gstreamer
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
# One LibreOffice profile for every conversion of the run: it is made once, then starts warm.
export QORDA_TEST_LO_PROFILE=$runtime/libreoffice
trap 'rm -rf "$runtime"' EXIT
# The slowest tests start first; a build folder that ran the tests keeps CTest's own timings.
costs=$build/Testing/Temporary/CTestCostData.txt
if [ ! -f "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  cp "$top/tests/ctest-costs.txt" "$costs"
fi
cd "$build"
# A test that hangs (see tests/player) is run once more; a test that fails is not.
# Two tests per core: about a third of the tests' time is spent waiting (LibreOffice, the
# players, child processes), not computing.
ctest --output-on-failure --timeout 900 --repeat after-timeout:2 -j "$(($(nproc) * 2))"
# The Debian package: built, installed, run, removed (as root only; see the script).
"$top/scripts/test-package.sh"
