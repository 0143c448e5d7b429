#!/bin/bash
# Starts Qorda on a demo year on a virtual screen with the accessibility bus, then reads its
# windows through AT-SPI (accessibilite.py). The program runs on the X screen (the test run sets
# the offscreen platform, which has no accessibility bridge).
#   accessibilite.sh QORDA QORDA_CLI
set -u
qorda=$1
cli=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/packages.txt)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "missing python3-pyatspi"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QORDA_HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
mkdir -p "$QORDA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$cli" demo "$work/DOS1_2009.MDB" --year 2009 --articles 30 --movements 300 >/dev/null || exit 1

export QORDA_A11Y_QORDA=$qorda QORDA_A11Y_FILE=$work/DOS1_2009.MDB QORDA_A11Y_SCRIPT=$here/accessibilite.py
exec xvfb-run -a -s '-screen 0 1280x1024x24' dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  bus=$!
  sleep 1
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$QORDA_A11Y_QORDA" "$QORDA_A11Y_FILE" &
  app=$!
  /usr/bin/python3 "$QORDA_A11Y_SCRIPT"
  rc=$?
  kill $app 2>/dev/null; wait $app 2>/dev/null
  kill $bus 2>/dev/null
  exit $rc'
