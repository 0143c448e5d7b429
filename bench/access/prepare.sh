#!/bin/sh
# Makes the Access file of the import benchmark: a demo year of 500 foodstuffs and 100,000
# movements (or the third argument's count) written as Jet 4 by the fixture generator (needs Java and Jackcess, see
# tests/files/jet/generator/README.md). Then:
#   QORDA_BENCH_ACCESS=/tmp/bench_access.mdb build/bin/bench_access
set -e
ici=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$ici/../../build/bin}
cible=${2:-/tmp/bench_access.mdb}
mouvements=${3:-100000}
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
"$bin/qorda-cli" demo "$travail/DEMO.MDB" --year 2009 --articles 500 --movements "$mouvements"
"$ici/../../tests/files/jet/generator/genere.sh" "$travail/DEMO.MDB" "$cible"
ls -l "$cible"
