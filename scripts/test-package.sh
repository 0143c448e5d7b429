#!/usr/bin/env bash
# The Debian package as a canteen's computer gets it: built, checked, installed with apt-get, the
# programs run from /usr by a user, nothing written under /usr, then removed and purged without a
# trace. It installs on this machine, so it needs root; QORDA_SKIP_PACKAGE_TEST=1 skips it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QORDA_BUILD_DIR:-$top/build}

if [ -n "${QORDA_SKIP_PACKAGE_TEST:-}" ]; then
  echo "package test: skipped (QORDA_SKIP_PACKAGE_TEST is set)"
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "package test: skipped (it installs the package: run it as root)"
  exit 0
fi
installed() { dpkg-query -W -f='${Status}' qorda 2>/dev/null | grep -q 'install ok installed'; }
if installed; then
  echo "package test: the qorda package is installed on this machine already; remove it first" >&2
  exit 1
fi

work=$(mktemp -d)
chmod 755 "$work"
pids=()
apt_opts=(-y -q -o DPkg::Lock::Timeout=600)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if installed; then
    DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_opts[@]}" qorda >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
ok() { echo "ok   - $1"; passed=$((passed + 1)); }
bad() { echo "FAIL - $1" >&2; failed=$((failed + 1)); }
check() { # check WHAT COMMAND...: the command's success
  local what=$1
  shift
  if "$@" >"$work/check.out" 2>&1; then ok "$what"; else bad "$what"; sed 's/^/       /' "$work/check.out" >&2; fi
}
usr_paths() { find /usr -xdev -printf '%p\n' | LC_ALL=C sort; }
usr_state() { find /usr -xdev -printf '%y %p %s %m %T@\n' | LC_ALL=C sort; }

# --- the package itself ----------------------------------------------------------------------
echo "package test: building the package"
deb=$(QORDA_BUILD_DIR=$build "$top/scripts/package-deb.sh" "$work/deb" | tail -n 1)
check "package built ($(basename "$deb"))" test -s "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
check "dependencies from the linked libraries" grep -q 'libqt6widgets6' <<<"$depends"
check "dependencies on the run-time pieces" grep -q 'gstreamer1.0-plugins-good' <<<"$depends"
check "dependency on Qt's French texts" grep -q 'qt6-translations-l10n' <<<"$depends"
dpkg-deb -c "$deb" >"$work/contents"
check "every file belongs to root" bash -c "! awk '\$2 != \"root/root\"' '$work/contents' | grep -q ."
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
check "desktop entries valid" desktop-file-validate "$work"/root/usr/share/applications/*.desktop
check "AppStream metainfo valid" appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.xml
for id in com.corvanta.qorda com.corvanta.vidoraplayer com.corvanta.vidorashow; do
  icons=$work/root/usr/share/icons/hicolor
  check "$id: scalable icon" test -s "$icons/scalable/apps/$id.svg"
  for size in 16 22 24 32 48 64 128 256; do
    if ! file "$icons/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size"; then
      bad "$id: ${size}x${size} icon"
      continue 2
    fi
  done
  ok "$id: PNG icons of every size"
done
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
  sed 's/^/       lintian: /' "$work/lintian"
  check "lintian: no error" bash -c "! grep -q '^E:' '$work/lintian'"
fi

# --- installed -------------------------------------------------------------------------------
usr_paths >"$work/usr-before"
echo "package test: apt-get install $(basename "$deb")"
check "apt-get install" env DEBIAN_FRONTEND=noninteractive apt-get install "${apt_opts[@]}" \
  --no-install-recommends "$deb"
for f in /usr/bin/Qorda /usr/bin/qorda-cli /usr/bin/vidoraplayer /usr/bin/vidorashow \
  /usr/share/qorda/fc.new /usr/share/man/man1/qorda-cli.1.gz; do
  check "installed: $f" test -s "$f"
done
# Whatever the repository's data/ holds is installation data; a folder data/modeles/<name>/
# holds the parts of one office template, installed zipped as modeles/<name>.xlsx or .docx.
missing=$(cd "$top/data" && find . -type f ! -path ./README.md ! -path './modeles/*/*' \
  -printf '%P\n' | while read -r f; do [ -f "/usr/share/qorda/$f" ] || echo "$f"; done)
check "installed: every file of data/ in /usr/share/qorda" test -z "$missing"
missing=$(cd "$top/data/modeles" && for d in */; do
  n=${d%/}; [ -f "/usr/share/qorda/modeles/$n.xlsx" ] || [ -f "/usr/share/qorda/modeles/$n.docx" ] ||
    echo "$n"; done)
check "installed: every office template of data/modeles in /usr/share/qorda/modeles" \
  test -z "$missing"
if [ -f /usr/share/mime/globs2 ]; then
  check "file types registered" grep -q 'application/x-qorda-gestion' /usr/share/mime/globs2
fi
if [ -f /usr/share/applications/mimeinfo.cache ]; then
  check "Qorda opens management files" \
    grep -q 'application/x-qorda-gestion=.*com.corvanta.qorda.desktop' /usr/share/applications/mimeinfo.cache
  # the earlier program's files, typed as Access databases under either name
  for t in application/vnd.ms-access application/x-msaccess; do
    check "Qorda opens $t files" \
      grep -q "$t=.*com.corvanta.qorda.desktop" /usr/share/applications/mimeinfo.cache
  done
fi
usr_state >"$work/usr-installed"

# --- run by a user ---------------------------------------------------------------------------
home=$work/home
mkdir -p "$home" "$work/tmp" "$work/run" "$work/files" "$work/cwd"
chmod 700 "$work/run"
as_user=(env -i "HOME=$home" "PATH=/usr/bin:/bin" "TMPDIR=$work/tmp" "XDG_RUNTIME_DIR=$work/run"
  "LANG=C.UTF-8" "QT_MEDIA_BACKEND=gstreamer")
cd "$work/cwd"
"${as_user[@]}" qorda-cli --help >"$work/help" 2>&1 && rc=0 || rc=$?
check "qorda-cli --help" bash -c "[ $rc -eq 0 ] && grep -q 'demo FILE' '$work/help'"
demo=$work/files/DOS1_2009.MDB
check "qorda-cli demo" "${as_user[@]}" qorda-cli demo "$demo" --year 2009
check "the demo file is a management file" bash -c "head -c 15 '$demo' | grep -q 'SQLite format 3'"
if command -v gio >/dev/null && [ -f /usr/share/mime/globs2 ]; then
  check "the demo file's type is a Qorda management file" \
    bash -c "gio info -a standard::content-type '$demo' | grep -q 'application/x-qorda-gestion'"
fi
check "qorda-cli sheet on the demo file" "${as_user[@]}" qorda-cli sheet "$demo" 16/06/2009

# A program shows a window of its own and keeps running; then it is closed.
display=""
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.2; done
  display=:$(cat "$work/display")
fi
runs_with_window() { # runs_with_window NAME PROGRAM ARGS...
  local name=$1
  shift
  local env_gui=("${as_user[@]}")
  if [ -n "$display" ]; then env_gui+=("DISPLAY=$display" "QT_QPA_PLATFORM=xcb"); else env_gui+=("QT_QPA_PLATFORM=offscreen"); fi
  "${env_gui[@]}" "$@" >"$work/$name.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  local shown=no
  if [ -n "$display" ]; then
    for _ in $(seq 100); do
      if DISPLAY=$display xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then shown=yes; break; fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
  else
    shown="offscreen"
  fi
  sleep 3
  local alive=no
  kill -0 "$pid" 2>/dev/null && alive=yes
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ "$shown" != no ] && [ "$alive" = yes ]; then
    ok "$name shows its window (${display:-offscreen}) and keeps running"
  else
    bad "$name shows its window and keeps running (window: $shown, running after 3 s: $alive)"
    sed 's/^/       /' "$work/$name.log" >&2
  fi
}
runs_with_window "Qorda with the demo file" /usr/bin/Qorda "$demo"
check "Qorda's data folder is the user's" test -d "$home/.local/share/Qorda"
if command -v ffmpeg >/dev/null; then
  ffmpeg -loglevel error -f lavfi -i testsrc=duration=2:size=160x120:rate=10 -c:v mjpeg \
    "$work/files/clip.avi"
  runs_with_window "vidoraplayer with a recording" /usr/bin/vidoraplayer "$work/files/clip.avi"
fi
usr_state >"$work/usr-after-run"
if diff "$work/usr-installed" "$work/usr-after-run" >"$work/usr-diff"; then
  ok "nothing written under /usr by the programs"
else
  bad "nothing written under /usr by the programs"
  sed 's/^/       /' "$work/usr-diff" | head -n 40 >&2
fi
cd "$work"

# --- removed ---------------------------------------------------------------------------------
check "apt-get remove" env DEBIAN_FRONTEND=noninteractive apt-get remove "${apt_opts[@]}" qorda
# Without configuration files a removed package is forgotten at once: nothing is left to purge.
if dpkg-query -W qorda >/dev/null 2>&1; then
  check "apt-get purge" env DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_opts[@]}" qorda
fi
check "the package is gone" bash -c "! dpkg-query -W -f='\${Status}' qorda 2>/dev/null | grep -q installed"
left=$(awk '{print $NF}' "$work/contents" | sed 's|^\./|/|' | grep -v '/$' |
  while read -r f; do [ -e "$f" ] && echo "$f"; done || true)
check "no file of the package left" test -z "$left"
usr_paths >"$work/usr-after"
if diff "$work/usr-before" "$work/usr-after" >"$work/usr-diff"; then
  ok "/usr holds the same paths as before the install"
else
  bad "/usr holds the same paths as before the install"
  sed 's/^/       /' "$work/usr-diff" | head -n 40 >&2
fi

echo "package test: $passed checks passed, $failed failed"
[ "$failed" -eq 0 ]
