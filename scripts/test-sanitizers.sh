#!/usr/bin/env bash
# Builds the suite and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there. Any report fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
build=${QORDA_ASAN_BUILD_DIR:-$top/build-asan}
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# A unity build, as scripts/build.sh makes, keeps the instrumented build within the hour.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" "$@" >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
export QT_MEDIA_BACKEND=gstreamer
# Leaks of the libraries Qt loads (fonts, GStreamer plugins) are not ours; the sanitizers' other
# findings stop the test that meets them. No strict string checks: they take a bounded strndup of
# an unterminated buffer (libxkbcommon's, at every start on X11) for an overflow.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
trap 'rm -rf "$runtime"' EXIT
cd "$build"
ctest --output-on-failure --timeout 1800 -j "$(nproc)"
