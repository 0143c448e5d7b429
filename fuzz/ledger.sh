#!/bin/sh
# CPU seconds each fuzz target has had over all the runs recorded in build-fuzz/logs/ledger.txt.
cd "$(dirname "$0")/.."
awk '{ split($3, c, "="); cpu[$2] += c[2]; runs[$2]++; last[$2] = $0 }
     END { for (t in cpu) printf "%-16s %6d CPU s in %d run(s); last: %s\n", t, cpu[t], runs[t], last[t] }' \
  build-fuzz/logs/ledger.txt | sort
