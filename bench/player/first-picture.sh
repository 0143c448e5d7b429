#!/bin/sh
# Time from starting the runner on a package to the first non-uniform picture on a virtual
# screen, next to `tar xf` of the same files, in the same run.
#
#   bench/player/first-picture.sh BUILD_BIN WORK [RUNS]
#
# WORK receives (once) a recording of about 257 MB (mjpeg 1920x1080 with noise, nearly
# incompressible), four copies of it, their thumbnails, and two packages of about 1 GB: one that
# carries every recording (package flags 0x02) and one with thumbnails (0x00); both autoplay.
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

cat > run-one.sh <<'INNER'
#!/bin/sh
# Inside the virtual screen: $1 package. Prints seconds to the first picture.
package=$1
export QT_MEDIA_BACKEND=gstreamer QT_QPA_PLATFORM=xcb
export QT_LOGGING_RULES="vidora.player.info=true"
export QT_MESSAGE_PATTERN="%{time process} %{message}"
start=$(date +%s.%N)
./vidorashow "$package" 2>runner.log &
runner=$!
picture=none
i=0
while [ $i -lt 600 ]; do
    # The video view's top-left part: one flat colour (black, then grey) until a picture is
    # drawn there; even one colour bar of the noisy recording is above 0.01.
    sd=$(import -window root -crop 200x200+100+150 png:- 2>/dev/null |
         convert - -format "%[fx:standard_deviation]" info: 2>/dev/null || echo 0)
    if [ "$(echo "$sd > 0.01" | bc)" = 1 ]; then
        picture=$(echo "$(date +%s.%N) - $start" | bc)
        break
    fi
    i=$((i + 1))
done
echo "$picture"
kill "$runner" 2>/dev/null
wait "$runner" 2>/dev/null || true
INNER
chmod +x run-one.sh

for run in $(seq 1 "$runs"); do
    for package in all.vidora thumbs.vidora; do
        seconds=$(nice -n 5 xvfb-run -a -s '-screen 0 1024x768x24' ./run-one.sh "$package")
        opened=$(grep -m1 "opened 0" runner.log | cut -d' ' -f1 || true)
        echo "run $run $package: first picture ${seconds} s (player's own clock at opening: ${opened:-?} s)"
    done
    rm -rf tar-out && mkdir tar-out
    t0=$(date +%s.%N)
    tar xf files.tar -C tar-out
    echo "run $run tar xf of the same files: $(echo "$(date +%s.%N) - $t0" | bc) s"
    rm -rf tar-out
done
