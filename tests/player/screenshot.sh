#!/usr/bin/env bash
# Screenshot of the player in a real window on a virtual screen: three recordings, their
# pictures in the playlist bar, the first one playing.
# Usage: tests/player/screenshot.sh BUILD_DIR OUTPUT.png
set -euo pipefail
build=${1:?build folder}
out=${2:?output png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -loglevel error -f lavfi -i testsrc=size=320x240:rate=15 -t 30 -c:v mjpeg "$work/lesson_intro.avi"
ffmpeg -loglevel error -f lavfi -i smptebars=size=320x240:rate=15 -t 30 -c:v msvideo1 "$work/stock_entry.avi"
ffmpeg -loglevel error -f lavfi -i mandelbrot=size=320x240:rate=15 -t 30 -c:v mjpeg "$work/monthly_report.avi"
printf 'lesson_intro.avi|stock_entry.avi|monthly_report.avi||' > "$work/FileList.txt"
mkdir -m 700 "$work/runtime"
cat > "$work/shot.sh" <<SHOT
#!/bin/sh
export QT_MEDIA_BACKEND=gstreamer XDG_RUNTIME_DIR="$work/runtime"
"$build/bin/vidoraplayer" "$work/FileList.txt" -p -g >"$work/player.log" 2>&1 &
pid=\$!
sleep 6
import -window root "$out"
kill \$pid
SHOT
chmod +x "$work/shot.sh"
xvfb-run -a -s '-screen 0 1024x768x24' "$work/shot.sh"
