#!/usr/bin/env bash
# Prints through the real print system: a private CUPS daemon with a cups-pdf queue, pages 3 to
# 99 of the sample report (5 or more pages) in three copies; three PDF jobs must come out, each
# with pages 3 to the end. When the daemon cannot be started the test fails and says why.
set -uo pipefail
driver=$1
fail() {
  echo "CUPS PRINT TEST FAILED: $*" >&2
  exit 1
}
for p in cupsd lpadmin lpstat pdfinfo; do
  command -v "$p" >/dev/null || [ -x "/usr/sbin/$p" ] ||
    fail "$p is missing (scripts/setup.sh installs cups, cups-client, printer-driver-cups-pdf)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || fail "the cups-pdf backend is missing (printer-driver-cups-pdf)"
[ "$(id -u)" -eq 0 ] || fail "a private cupsd needs root here (it drops to user lp itself)"

work=$(mktemp -d /tmp/qorda-cups.XXXXXX) || fail "no temporary folder"
tag="qorda-cups-$$-$RANDOM"
anon=/var/spool/cups-pdf/ANONYMOUS
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -f "$anon/$tag"*.pdf
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{spool/tmp,cache,state,log,ppd,home}
chown -R root:lp "$work"
chmod -R 0775 "$work"
chmod 0755 "$work"/home
socket="$work/cups.sock"
cat >"$work/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
WebInterface No
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
ServerRoot $work
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
/usr/sbin/cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" >"$work/log/stdout" 2>&1 &
pid=$!
export CUPS_SERVER="$socket"
up=""
for _ in $(seq 1 50); do
  if lpstat -r 2>/dev/null | grep -q "is running"; then up=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$up" ]; then
  cat "$work/log/stdout" "$work/log/error_log" 2>/dev/null >&2
  fail "the private cupsd did not start"
fi
lpadmin -p QordaPDF -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ||
  fail "lpadmin could not add the cups-pdf queue"
lpadmin -d QordaPDF || fail "lpadmin could not make the queue the default"

# Jobs of a user unknown here go to cups-pdf's anonymous folder; the title marks ours.
export CUPS_USER="$tag"
export QORDA_HOME="$work/home"
export XDG_RUNTIME_DIR="$work/home"
out=$("$driver" 3 99 3 "$tag" 2>"$work/log/driver") || {
  cat "$work/log/driver" >&2
  fail "the program did not send three jobs: $out"
}
echo "$out"
total=$(echo "$out" | sed -n 's/.*pages=\([0-9]*\).*/\1/p')
[ -n "$total" ] && [ "$total" -ge 5 ] || fail "the sample report has too few pages: $out"
expected=$((total - 2))

files=()
for _ in $(seq 1 150); do
  mapfile -t files < <(ls "$anon/$tag"*.pdf 2>/dev/null)
  [ ${#files[@]} -ge 3 ] && break
  sleep 0.2
done
sleep 1
mapfile -t files < <(ls "$anon/$tag"*.pdf 2>/dev/null)
lpstat -W completed -o 2>/dev/null | sed 's/^/  /'
if [ ${#files[@]} -ne 3 ]; then
  tail -20 "$work/log/error_log" >&2 2>/dev/null
  fail "expected 3 PDF jobs in $anon, found ${#files[@]}"
fi
for f in "${files[@]}"; do
  n=$(pdfinfo "$f" 2>/dev/null | sed -n 's/^Pages: *//p')
  echo "job $(basename "$f"): $n pages"
  [ "$n" = "$expected" ] || fail "$(basename "$f") has $n pages, expected pages 3 to $total ($expected)"
done
echo "three jobs of $expected pages each"
