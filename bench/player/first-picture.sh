#!/bin/sh
# Time from starting the runner on a package to the first picture on a virtual screen, next to
# `tar xf` of the same files, in the same run.
#
#   bench/player/first-picture.sh BUILD_BIN WORK [RUNS]
#
# WORK receives (once) a recording of about 257 MB (mjpeg 1920x1080 with noise, nearly
# incompressible), four copies of it, their thumbnails, and two packages of about 1 GB: one that
# carries every recording (package flags 0x02) and one with thumbnails (0x00); both autoplay.
#
# The screen is watched by first_picture_probe (Xlib, a grab of the video area every 20 ms). The
# runner and the player log their steps (vidora.runner, vidora.player); each run prints them in
# seconds from the runner's start. Run as root to give the measured programs `nice -n -10` on a
# loaded machine; the page cache is left warm (nothing is dropped).
set -eu
bin=$(cd "$1" && pwd)
work=$2
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
cd "$work"

if [ ! -f r0.avi ]; then
    nice -n 15 ffmpeg -y -loglevel error -f lavfi \
        -i "testsrc2=size=1920x1080:rate=25,noise=alls=30:allf=t" -t 7.2 -c:v mjpeg -q:v 2 r0.avi
    for i in 1 2 3; do cp r0.avi r$i.avi; done
    for i in 0 1 2 3; do
        ffmpeg -y -loglevel error -i r$i.avi -frames:v 1 -s 48x36 r$i.bmp
    done
fi
cc -O2 -o first_picture_probe "$here/first_picture_probe.c" -lX11 -lm
# Packages are made again only when the programs changed.
changed=no
for program in vidoraplayer vidorashow; do
    strip -o "$program.new" "$bin/$program"
    if cmp -s "$program.new" "$program"; then
        rm "$program.new"
    else
        mv "$program.new" "$program"
        changed=yes
    fi
done
if [ ! -f all.vidora ] || [ ! -f thumbs.vidora ] || [ $changed = yes ]; then
    nice -n 15 python3 "$here/make_package.py" all.vidora vidorashow 0x02 0x02 \
        r3.avi r2.avi r1.avi r0.avi vidoraplayer
    nice -n 15 python3 "$here/make_package.py" thumbs.vidora vidorashow 0x02 0x00 \
        r3.avi r2.avi r1.avi r0.avi r3.bmp r2.bmp r1.bmp r0.bmp vidoraplayer
fi
[ -f files.tar ] || tar cf files.tar r0.avi r1.avi r2.avi r3.avi vidoraplayer

priority=0
[ "$(id -u)" = 0 ] && priority=-10

cat > run-one.sh <<'INNER'
#!/bin/sh
# Inside the virtual screen: $1 package. Prints seconds to the first picture; the steps go to
# runner.log, the start's time of day to start.txt, the grab that counted to PACKAGE.ppm.
export QT_MEDIA_BACKEND=gstreamer QT_QPA_PLATFORM=xcb
export QT_LOGGING_RULES="vidora.player.info=true;vidora.runner.info=true"
export QT_MESSAGE_PATTERN="%{time hh:mm:ss.zzz} %{category} %{message}"
date +%H:%M:%S.%N > start.txt
# The top-left part of the player's video area: one flat colour (the workspace grey, then black)
# until a picture is drawn there; the runner's progress box stays clear of it.
exec ./first_picture_probe -g 200x200+100+150 -t 60 -o "$1.ppm" ./vidorashow "$1" 2>runner.log
INNER
chmod +x run-one.sh

# The logged steps in seconds from the runner's start.
steps() {
    awk -v start="$(cat start.txt)" '
        function seconds(t,    f) { split(t, f, ":"); return f[1] * 3600 + f[2] * 60 + f[3] }
        BEGIN { t0 = seconds(start) }
        $2 == "vidora.runner" || $2 == "vidora.player" {
            t = seconds($1) - t0; who = substr($2, 8); $1 = ""; $2 = "";
            printf "  %7.3f %s%s\n", t, who, $0
        }
    ' runner.log
}

for run in $(seq 1 "$runs"); do
    for package in all.vidora thumbs.vidora; do
        seconds=$(nice -n $priority xvfb-run -a -s '-screen 0 1024x768x24' ./run-one.sh "$package")
        echo "run $run $package: first picture ${seconds} s"
        steps
    done
    rm -rf tar-out && mkdir tar-out
    t0=$(date +%s.%N)
    nice -n $priority tar xf files.tar -C tar-out
    echo "run $run tar xf of the same files: $(echo "$(date +%s.%N) - $t0" | bc) s"
    rm -rf tar-out
done
