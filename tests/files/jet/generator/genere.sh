#!/bin/sh
# Makes the Access fixtures of tests/files/jet from the SQL scripts of tests/files/jet/sources.
# Needs: sqlite3, a JDK, Debian's commons-lang3, commons-logging, poi and sqlite-jdbc jars, and
# the classes of Jackcess compiled into $JACKCESS (see README.md).
#   genere.sh                  every fixture
#   genere.sh SOURCE.sqlite TARGET.MDB   one SQLite file (for instance a demo year)
set -e
ici=$(cd "$(dirname "$0")" && pwd)
: "${JACKCESS:=/tmp/jackcess/classes}"
cp="$JACKCESS:/usr/share/java/commons-lang3.jar:/usr/share/java/commons-logging.jar:/usr/share/java/poi.jar:/usr/share/java/sqlite-jdbc.jar"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
javac -nowarn -d "$travail" -cp "$cp" "$ici/JetDepuisSqlite.java"
jet() { java -Duser.timezone=UTC -cp "$travail:$cp" JetDepuisSqlite "$1" "$2"; }
if [ $# -eq 2 ]; then
    jet "$1" "$2"
    exit 0
fi
for sql in "$ici"/../sources/*.sql; do
    nom=$(basename "$sql" .sql)
    rm -f "$travail/$nom.sqlite"
    sqlite3 -bail "$travail/$nom.sqlite" ".read $sql"
    jet "$travail/$nom.sqlite" "$ici/../$nom.mdb"
done
