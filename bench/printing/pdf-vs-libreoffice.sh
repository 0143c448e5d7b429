#!/bin/sh
# Documents not previewed, as whole processes, beside LibreOffice converting an equivalent
# spreadsheet to PDF (soffice --headless --convert-to pdf), in turn in the same run: the A3
# daily sheet (print type 5), the stock by article (type 13) and the 1,000-line report.
#
#   bench/printing/pdf-vs-libreoffice.sh BUILD_BIN WORK [RUNS] [MOVEMENTS]
#
# The spreadsheet of a document holds its own text, one row per printed line, cells where the
# page shows columns (pdftotext -layout of our PDF). Wall seconds from the shell's clock, the
# medians of RUNS runs (default 5) after one warm-up that also makes LibreOffice's profile.
set -eu
bin=$(cd "$1" && pwd)
work=$2
runs=${3:-5}
n=${4:-100000}
mkdir -p "$work/home" "$work/lo"
cd "$work"
export QORDA_HOME=$work/home QT_QPA_PLATFORM=offscreen
f=$work/D$n.MDB
[ -f "$f" ] || "$bin/qorda-cli" demo "$f" --year 2009 --movements "$n" >/dev/null
soffice="soffice -env:UserInstallation=file://$work/lo-profile --headless --convert-to pdf --outdir $work/lo"

secondes() {
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || echo "failed: $*" >&2
    t1=$(date +%s%N)
    echo "$t0 $t1" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
tableur() { pdftotext -layout "$1" - | sed -E 's/^ +//; s/ {2,}/;/g' | grep -v '^$' >"$2"; }

compare() {
    nom=$1 csv=$2
    shift 2
    secondes "$@" >/dev/null
    secondes $soffice "$csv" >/dev/null
    : >a.txt
    : >b.txt
    for r in $(seq 1 "$runs"); do
        secondes "$@" >>a.txt
        secondes $soffice "$csv" >>b.txt
    done
    a=$(median <a.txt) b=$(median <b.txt)
    printf "%-34s ours %7.3f s  LibreOffice %7.3f s  %5.1f times faster (goal 10)\n" "$nom" "$a" \
        "$b" "$(echo "$a $b" | awk '{ print $2 / $1 }')"
}

echo "machine load (1, 5, 15 min): $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
"$bin/qorda-cli" print "$f" 5 --journee 16/06/2009 --pdf feuille.pdf >/dev/null
tableur feuille.pdf feuille.csv
compare "A3 daily sheet ($n movements)" feuille.csv \
    "$bin/qorda-cli" print "$f" 5 --journee 16/06/2009 --pdf feuille.pdf
"$bin/qorda-cli" print "$f" 13 --journee 16/06/2009 --pdf stock.pdf >/dev/null
tableur stock.pdf stock.csv
compare "stock by article ($(pdfinfo stock.pdf | awk '/^Pages/ { print $2 }') pages)" stock.csv \
    "$bin/qorda-cli" print "$f" 13 --journee 16/06/2009 --pdf stock.pdf
"$bin/rapport_pdf" --csv rapport.csv 1000
compare "1,000-line report" rapport.csv "$bin/rapport_pdf" rapport.pdf 1000
echo "machine load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
