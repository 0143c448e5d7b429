#!/bin/sh
# Every benchmark of the suite, one after the other, into one log:
#
#   bench/run-all.sh [WORK]        (after scripts/build-bench.sh; WORK defaults to /tmp/qorda-bench)
#
# The shell start-up and the window need Xvfb; the PDF comparison needs soffice and pdftotext;
# the Access import needs Java (bench/access/prepare.sh). Each part says what it compares; on a
# shared machine quote the ratios, and the load printed beside them.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/bin
work=${1:-/tmp/qorda-bench}
mkdir -p "$work"
part() { echo; echo "== $*"; }

part "day index beside the ordered pass it stands on"
QT_QPA_PLATFORM=offscreen "$bin/bench_index_jours" 2>/dev/null | tail -5
part "balances, history and monthly summary beside a bare scan"
QT_QPA_PLATFORM=offscreen "$bin/bench_balances" 2>/dev/null | tail -8
part "start-up watched from outside, beside a minimal Qt window"
"$top/bench/shell/startup.sh" "$bin" "$work/startup" 7
part "the window on an exposed screen (day change painted)"
for n in 100000 1000000; do
    xvfb-run -a -s '-screen 0 1366x768x24' env QT_QPA_PLATFORM=xcb "$bin/bench_fenetre" "$n" 2>/dev/null
done
part "documents not previewed beside LibreOffice"
QT_QPA_PLATFORM=offscreen "$bin/bench_printing" 2>/dev/null | tail -3
"$top/bench/printing/pdf-vs-libreoffice.sh" "$bin" "$work/pdf" 5
part "the scale table"
"$top/bench/scale.sh" "$bin" "$work/scale" 3
part "Access import (needs Java)"
if command -v java >/dev/null 2>&1; then
    "$top/bench/access/prepare.sh" "$bin" "$work/access.mdb" &&
        QORDA_BENCH_ACCESS=$work/access.mdb "$bin/bench_access" 2>/dev/null | tail -6
    # The whole process tree's peak, beside mdbtools, at three sizes.
    for n in 100000 1000000 3000000; do
        echo "-- $n movements"
        "$top/bench/access/prepare.sh" "$bin" "$work/access-$n.mdb" "$n" >/dev/null 2>&1 &&
            "$top/bench/access/tree.sh" "$work/access-$n.mdb" "$bin" 3
        rm -f "$work/access-$n.mdb"
    done
else
    echo "skipped: no java"
fi
