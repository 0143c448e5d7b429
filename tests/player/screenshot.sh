#!/usr/bin/env bash
# Screenshots of the player in a real window on a virtual screen:
#   small.png          three small recordings, their pictures in the playlist bar, the first playing;
#   large-100.png      two 1024x768 recordings, the first opened at 100 % in the default window;
#   large-150.png      the same at 150 % (chosen through the right-click menu);
#   large-150-pan.png  after dragging the picture up and to the left;
#   damaged.png        a package with a damaged recording run by vidorashow: the message box;
#   damaged-playing.png  the same package once the message is answered: the other recording.
# Usage: tests/player/screenshot.sh BUILD_DIR OUTPUT_FOLDER
set -euo pipefail
build=${1:?build folder}
out=${2:?output folder}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -loglevel error -f lavfi -i testsrc=size=320x240:rate=15 -t 30 -c:v mjpeg "$work/lesson_intro.avi"
ffmpeg -loglevel error -f lavfi -i smptebars=size=320x240:rate=15 -t 30 -c:v msvideo1 "$work/stock_entry.avi"
ffmpeg -loglevel error -f lavfi -i mandelbrot=size=320x240:rate=15 -t 30 -c:v mjpeg "$work/monthly_report.avi"
printf 'lesson_intro.avi|stock_entry.avi|monthly_report.avi||' > "$work/FileList.txt"
mkdir "$work/large"
ffmpeg -loglevel error -f lavfi -i testsrc=size=1024x768:rate=5 -t 20 -c:v mjpeg "$work/large/desktop_tour.avi"
ffmpeg -loglevel error -f lavfi -i smptebars=size=1024x768:rate=5 -t 12 -c:v msvideo1 "$work/large/year_end.avi"
printf 'desktop_tour.avi|year_end.avi||' > "$work/large/FileList.txt"

# A package of vidorashow, two recordings (one cut short) and the player, built from the byte
# layout: streams, directory records, trailer (every entry extracted, autoplay).
python3 - "$build/bin/vidorashow" "$build/bin/vidoraplayer" "$work/lesson_intro.avi" \
    "$work/stock_entry.avi" "$work/show.run" <<'PY'
import struct, sys, zlib
runner, player, good, bad, target = sys.argv[1:]
entries = [("broken_lesson.avi", open(bad, "rb").read(), 3000),
           ("lesson_intro.avi", open(good, "rb").read(), None),
           ("vidoraplayer", open(player, "rb").read(), None)]
out = bytearray(open(runner, "rb").read())
records = b""
for name, data, cut in entries:
    stream = zlib.compress(data)
    offset = len(out)
    out += stream[:cut] if cut else stream
    raw = name.encode()
    records += struct.pack("<III", offset, len(data), len(stream)) + raw + struct.pack("<I", len(raw))
out += records + struct.pack("<IIIII", 0, 0, 0x02, 0x02, len(entries)) + b"1.10!ZUNO_SFX!"
open(target, "wb").write(out)
PY
chmod +x "$work/show.run"

mkdir -m 700 "$work/runtime"
cat > "$work/shot.sh" <<SHOT
#!/bin/sh
export QT_MEDIA_BACKEND=gstreamer XDG_RUNTIME_DIR="$work/runtime"
"$build/bin/vidoraplayer" "$work/FileList.txt" -p -g >"$work/player.log" 2>&1 &
pid=\$!
sleep 6
import -window root "$out/small.png"
kill \$pid; wait \$pid 2>/dev/null || true

"$build/bin/vidoraplayer" "$work/large/FileList.txt" -g >"$work/large.log" 2>&1 &
pid=\$!
sleep 5
win=\$(xdotool search --name "Vidora Pro Player" | head -1)
eval \$(xdotool getwindowgeometry --shell \$win)
cx=\$((X + WIDTH / 2)); cy=\$((Y + HEIGHT / 2))
import -window root "$out/large-100.png"
# Right-click menu: Play, Forward (Stop and Rewind are disabled at the start), Zoom, then 150 %.
xdotool mousemove \$cx \$cy click 3
sleep 1
xdotool key Down Down Down Right
sleep 0.5
xdotool key Down Down Down Down Down Return
sleep 2
import -window root "$out/large-150.png"
xdotool mousemove \$cx \$cy mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- -40 -30; sleep 0.15; done
sleep 0.5
xdotool mouseup 1
sleep 1
import -window root "$out/large-150-pan.png"
kill \$pid; wait \$pid 2>/dev/null || true

TMPDIR="$work" "$work/show.run" >"$work/runner.log" 2>&1 &
pid=\$!
sleep 4
import -window root "$out/damaged.png"
xdotool key Return
sleep 6
import -window root "$out/damaged-playing.png"
kill \$pid 2>/dev/null || true
sleep 1
SHOT
chmod +x "$work/shot.sh"
# -br: a black root that is repainted when a window goes, so no old picture stays behind.
xvfb-run -a -s '-screen 0 1280x1024x24 -br' "$work/shot.sh"
cat "$work/runner.log"
