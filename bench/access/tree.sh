#!/bin/sh
# The Access import as a whole process tree, beside the plain pipeline "mdb-export of every
# table into CSV + sqlite3 .import" on the same file, run in turn: wall time and the peak of the
# tree's summed resident size (bench/common/tree_peak.py) of each run.
#   tree.sh ACCESS.MDB [BIN] [RUNS] [OTHER-QORDA-CLI]
# OTHER-QORDA-CLI, when given, runs third each time (another build, to compare); it must sit
# beside its own fc.new.
set -e
ici=$(cd "$(dirname "$0")" && pwd)
src=$1
bin=${2:-$ici/../../build/bin}
runs=${3:-3}
autre=$4
[ -f "$src" ] || { echo "usage: tree.sh ACCESS.MDB [BIN] [RUNS]" >&2; exit 2; }
peak="$ici/../common/tree_peak.py"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cat > "$travail/mdb.sh" <<'EOF'
set -e
src=$1; d=$2; : > "$d/import.sql"
mdb-tables -1 "$src" | while IFS= read -r t; do
    mdb-export "$src" "$t" > "$d/$t.csv"
    printf '.import --csv "%s" "%s"\n' "$d/$t.csv" "$t" >> "$d/import.sql"
done
sqlite3 "$d/out.db" < "$d/import.sql"
EOF
i=0
while [ "$i" -lt "$runs" ]; do
    rm -rf "$travail/m" "$travail/q"; mkdir "$travail/m" "$travail/q"
    printf 'mdbtools  '; "$peak" sh "$travail/mdb.sh" "$src" "$travail/m"
    printf 'qorda     '; "$peak" "$bin/qorda-cli" import "$src" "$travail/q/DOS1.MDB"
    if [ -n "$autre" ]; then
        rm -rf "$travail/q"; mkdir "$travail/q"
        printf 'other     '; "$peak" "$autre" import "$src" "$travail/q/DOS1.MDB"
    fi
    i=$((i + 1))
done
uptime
