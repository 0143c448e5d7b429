#!/usr/bin/env bash
# Fresh machine to a running Qorda: installs what is missing, builds, starts the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${QORDA_BUILD_DIR:-$top/build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "No display is available. Start Qorda on a virtual screen instead:" >&2
  echo "  xvfb-run -a -s '-screen 0 1280x1024x24' $0" >&2
  exit 1
fi
exec "$build/bin/Qorda" "$@"
