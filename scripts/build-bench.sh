#!/usr/bin/env bash
# Builds the benchmarks and viewer helpers (bench/) beside the programs, into build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" -DQORDA_BUILD_BENCH=ON "$@"
