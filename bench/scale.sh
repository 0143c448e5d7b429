#!/bin/sh
# The scale table: qorda-cli's commands and Qorda's start-up on demo years of 10,000, 100,000
# and 1,000,000 movements, each beside its physical anchor run in turn with it: reading the
# file's bytes, SQLite's own scan of the movements, SQLite's integrity check, copying the file.
#
#   bench/scale.sh BUILD_BIN WORK [RUNS] [MOVEMENTS...]
#
# Whole processes: wall seconds from the shell's clock, peak resident set from /usr/bin/time;
# the medians of RUNS runs (default 3) after one warm-up. WORK keeps the demo years.
set -eu
bin=$(cd "$1" && pwd)
work=$2
runs=${3:-3}
shift 2
[ $# -gt 0 ] && shift
sizes=${*:-10000 100000 1000000}
mkdir -p "$work/home"
cd "$work"
export QORDA_HOME=$work/home QT_QPA_PLATFORM=offscreen
cli=$bin/qorda-cli

# Prints "seconds peak_MB" of one run of the command.
mesure() {
    t0=$(date +%s%N)
    /usr/bin/time -f '%M' -o time.txt "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    echo "$t0 $t1 $(tail -n 1 time.txt)" | awk '{ printf "%.3f %.0f\n", ($2 - $1) / 1e9, $3 / 1024 }'
}
# The median of column $1 of stdin.
median() {
    awk -v c="$1" '{ print $c }' | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# name, anchor name, then the command and the anchor separated by "--".
ligne() {
    nom=$1 ancre=$2
    shift 2
    cmd=""
    while [ "$1" != "--" ]; do cmd="$cmd '$1'"; shift; done
    shift
    anc=""
    for a in "$@"; do anc="$anc '$a'"; done
    eval "mesure $cmd" >/dev/null
    eval "mesure $anc" >/dev/null
    : >a.txt
    : >b.txt
    for r in $(seq 1 "$runs"); do
        eval "mesure $cmd" >>a.txt
        eval "mesure $anc" >>b.txt
    done
    ta=$(median 1 <a.txt) ma=$(median 2 <a.txt) tb=$(median 1 <b.txt) mb=$(median 2 <b.txt)
    printf "%-10s %-9s %8s s %6s MB | %-22s %8s s %6s MB | %6s x\n" "$nom" "$n" "$ta" "$ma" \
        "$ancre" "$tb" "$mb" "$(echo "$ta $tb" | awk '{ printf "%.1f", ($2 > 0) ? $1 / $2 : 0 }')"
}

echo "machine load (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
printf "%-10s %-9s %19s | %-22s %19s | %s\n" command movements "time, peak" anchor \
    "time, peak" "ratio"
for n in $sizes; do
    f=$work/D$n.MDB
    [ -f "$f" ] || "$cli" demo "$f" --year 2009 --movements "$n" >/dev/null
    ligne demo "copy of the file" "$cli" demo "$work/T$n.MDB" --year 2009 --movements "$n" \
        --force -- cp "$f" "$work/C$n.MDB"
    ligne check "integrity_check" "$cli" check "$f" -- sqlite3 "$f" "pragma integrity_check"
    scan="select count(*), sum(quantite*pu) from stock"
    ligne sheet "SQLite scan of STOCK" "$cli" sheet "$f" 16/06/2009 -- sqlite3 "$f" "$scan"
    ligne month "SQLite scan of STOCK" "$cli" month "$f" 16/06/2009 -- sqlite3 "$f" "$scan"
    ligne history "SQLite scan of STOCK" "$cli" history "$f" -- sqlite3 "$f" "$scan"
    ligne "print 5" "SQLite scan of STOCK" "$cli" print "$f" 5 --journee 16/06/2009 \
        --pdf "$work/p.pdf" -- sqlite3 "$f" "$scan"
    ligne newyear "copy of the file" "$cli" newyear "$f" "$work/N$n.MDB" 2010 --force -- \
        cp "$f" "$work/C$n.MDB"
    ligne read "(the file's bytes)" cat "$f" -- cat "$f"
done
rm -f "$work"/T*.MDB "$work"/C*.MDB "$work"/N*.MDB
