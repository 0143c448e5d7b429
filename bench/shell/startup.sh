#!/bin/sh
# Start-up as the user sees it: from starting Qorda on a demo year to its sheet painted on a
# virtual X screen, watched from outside the process, beside a minimal Qt window with a table
# started and watched the same way, in turn, in the same run.
#
#   bench/shell/startup.sh BUILD_BIN WORK [RUNS] [MOVEMENTS...]
#
# WORK receives (once) the demo years (default 100000 and 1000000 movements). The screen is
# watched by bench/player/first_picture_probe (a grab every 2 ms of an area of the articles'
# grid, which stays one flat colour until the sheet is drawn). One X server serves every run,
# so its own start is never counted; one warm-up run of each program is not counted.
set -eu
bin=$(cd "$1" && pwd)
work=$2
runs=${3:-7}
shift 2
[ $# -gt 0 ] && shift
sizes=${*:-100000 1000000}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work/home"
cd "$work"
cc -O2 -o first_picture_probe "$here/../player/first_picture_probe.c" -lX11 -lm
for n in $sizes; do
    [ -f "D$n.MDB" ] || "$bin/qorda-cli" demo "D$n.MDB" --year 2009 --movements "$n" >/dev/null
done

display=:$(( $$ % 500 + 100 ))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT INT TERM
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb QORDA_HOME=$work/home

# The area: designations of the first rows of the articles' grid (Qorda) / the table's cells.
area=160x90+60+290
probe() { ./first_picture_probe -p 2 -t 30 -g $area "$@"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "machine load (1, 5, 15 min) at start: $load; $(nproc) processors"
for n in $sizes; do
    probe "$bin/Qorda" "$work/D$n.MDB" >/dev/null
    probe "$bin/fenetre_minimale" >/dev/null
    : >qorda.txt
    : >minimal.txt
    : >ratio.txt
    for run in $(seq 1 "$runs"); do
        q=$(probe "$bin/Qorda" "$work/D$n.MDB")
        m=$(probe "$bin/fenetre_minimale")
        echo "$q" >>qorda.txt
        echo "$m" >>minimal.txt
        echo "$q $m" | awk '{ printf "%.2f\n", $1 / $2 }' >>ratio.txt
        echo "  $n movements, run $run: Qorda ${q} s, minimal window ${m} s"
    done
    echo "$n movements: Qorda median $(median <qorda.txt) s, minimal window median" \
        "$(median <minimal.txt) s, ratio median $(median <ratio.txt)"
done
echo "machine load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
