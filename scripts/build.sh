#!/usr/bin/env bash
# Configures and builds the whole suite into build/ (Ninja, RelWithDebInfo).
# A unity build (eight sources per compiler run) and line tables only (-g1: a backtrace still
# names file and line) take the build to about half its time; QORDA_UNITY=OFF builds source
# by source, as an IDE's own configuration does.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QORDA_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_UNITY_BUILD="${QORDA_UNITY:-ON}" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@" >/dev/null
cmake --build "$build"
