#!/usr/bin/env bash
# Builds the Debian package and checks it on this machine, as root: it
# installs, updates, removes and purges the package velmorak.
#
#   tests/packaging/check-package.sh
#
#  1. packages: version N (CMakeLists.txt) and N+1, signed with a throw-away
#     key made for this run; another throw-away key for the forged cases;
#  2. dpkg-deb --info / --contents: name, version, dependencies (the packages
#     of the Qt libraries the terminal links, found with dpkg -S), the files;
#  3. apt-get install ./velmorak_N_<arch>.deb; velmorak --version; the user,
#     the program folder, the sudoers line; the terminal under Xvfb on the demo
#     database in /var/lib/velmorak saves a picture of its home screen;
#  4. updates from a web server on 127.0.0.1: a truncated package, the wrong
#     version, 404, another key, one byte changed after signing, an older
#     version: each leaves N installed and running, the reason in the log;
#     the install helper refuses the same files handed to it directly; then
#     N+1: installed and running, conf.ini and the database unchanged;
#  5. apt-get remove keeps /var/lib/velmorak; purge removes it.
#
# Environment: VEL_BUILD_DIR (default build), VEL_PACKAGE_OUT (default
# <build dir>/package: the packages, home.png). A velmorak package already
# installed is left alone unless VEL_PACKAGE_TEST_PURGE=1 (its data goes).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT="$PWD"

fail() { echo "check-package: FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }
[ "$(id -u)" -eq 0 ] || fail "run as root (it installs the package)"
if dpkg-query -W -f='${db:Status-Status}' velmorak 2>/dev/null | grep -q installed || [ -d /var/lib/velmorak ]; then
  [ "${VEL_PACKAGE_TEST_PURGE:-}" = 1 ] || fail "velmorak is installed here already; VEL_PACKAGE_TEST_PURGE=1 purges it"
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq velmorak >/dev/null 2>&1 || true
  rm -rf /var/lib/velmorak
fi

BUILD_DIR="${VEL_BUILD_DIR:-build}"
mkdir -p "$BUILD_DIR"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
OUT="${VEL_PACKAGE_OUT:-$BUILD_DIR/package}"
mkdir -p "$OUT"
WORK="$(mktemp -d /tmp/velmorak-pkg.XXXXXX)"
chmod 755 "$WORK"
KEYS="$WORK/key"
OTHER="$WORK/other-key"
WWW="$WORK/www"
mkdir -p "$WWW/Velmorak"
FOLDER=/var/lib/velmorak
PIDS=()
cleanup() {
  for pid in "${PIDS[@]+"${PIDS[@]}"}"; do kill "$pid" 2>/dev/null || true; done
  for home in "$KEYS" "$OTHER"; do gpgconf --homedir "$home" --kill gpg-agent 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

N="$(sed -n 's/^set(VELMORAK_RELEASE \([0-9.]*\))$/\1/p' CMakeLists.txt)"
[ -n "$N" ] || fail "no VELMORAK_RELEASE in CMakeLists.txt"
MAJOR="${N%%.*}"
NEXT="$((MAJOR + 1)).0"
OLDER="$((MAJOR - 1)).9"
[ "$MAJOR" -ge 1 ] || fail "the test versions need a release of at least 1.0"
ARCH="$(dpkg --print-architecture)"

step "packages $NEXT and $N"
"$ROOT/scripts/package.sh" --throwaway-key "$KEYS" --version "$NEXT" >/dev/null
DEB="$("$ROOT/scripts/package.sh" --throwaway-key "$KEYS" | tail -n 1)"
DEB_NEXT="$BUILD_DIR/package/velmorak_${NEXT}_${ARCH}.deb"
[ "$DEB" = "$BUILD_DIR/package/velmorak_${N}_${ARCH}.deb" ] || fail "package name $DEB"
[ -f "$DEB_NEXT" ] && [ -f "$DEB.sig" ] && [ -f "$DEB_NEXT.sig" ] || fail "packages or signatures missing"
cp "$DEB" "$DEB.sig" "$DEB_NEXT" "$DEB_NEXT.sig" "$OUT/" 2>/dev/null || true
mkdir -p "$OTHER" && chmod 700 "$OTHER"
gpg --homedir "$OTHER" --batch --quiet --passphrase '' \
  --quick-gen-key "Not the release key <other@velmorak.invalid>" ed25519 sign never 2>/dev/null
sign_with() { gpg --homedir "$1" --batch --yes --quiet --detach-sign --output "$3" "$2"; }
# An older version, signed with the release key: the N package with another
# Version field (only the updater's checks read it).
mkdir "$WORK/older"
dpkg-deb -R "$DEB" "$WORK/older/root"
sed -i "s/^Version: .*/Version: $OLDER/" "$WORK/older/root/DEBIAN/control"
dpkg-deb --root-owner-group -b "$WORK/older/root" "$WORK/older/velmorak_${OLDER}_${ARCH}.deb" >/dev/null
DEB_OLDER="$WORK/older/velmorak_${OLDER}_${ARCH}.deb"
sign_with "$KEYS" "$DEB_OLDER" "$DEB_OLDER.sig"

step "dpkg-deb --info"
INFO="$(dpkg-deb --info "$DEB")"
echo "$INFO" | grep -qx " Package: velmorak" || fail "package name"
echo "$INFO" | grep -qx " Version: $N" || fail "package version"
DEPENDS="$(dpkg-deb --field "$DEB" Depends)"
for p in fonts-nanum unixodbc tdsodbc qt6-virtualkeyboard-plugin libqt6sql6-sqlite libqt6sql6-odbc gpgv sudo; do
  echo "$DEPENDS" | grep -Eq "(^|, )$p( |,|$)" || fail "Depends lacks $p: $DEPENDS"
done
# Every Qt library the terminal links itself (NEEDED) comes from a package
# it depends on: dpkg -S on the file the loader picks.
BIN="$BUILD_DIR/src/app/velmorak"
QTLIBS="$(for n in $(readelf -d "$BIN" | sed -n 's/.*(NEEDED).*\[\(libQt6[^]]*\)\]/\1/p'); do
  ldd "$BIN" | awk -v n="$n" '$1 == n {print $3}'
done)"
[ -n "$QTLIBS" ] || fail "the terminal links no Qt library?"
for lib in $QTLIBS; do
  p="$(dpkg -S "$(readlink -f "$lib")" | head -n 1 | cut -d: -f1)"
  echo "$DEPENDS" | grep -Eq "(^|, )$p( |,|$)" || fail "Depends lacks $p (for $lib): $DEPENDS"
done

step "dpkg-deb --contents"
CONTENTS="$(dpkg-deb --contents "$DEB")"
for f in ./usr/bin/velmorak ./usr/bin/velmorak-sql ./usr/lib/velmorak/velmorak ./usr/lib/velmorak/velmorak-update \
  ./usr/lib/velmorak/velmorak-install-helper ./usr/lib/velmorak/libvelmorak_tsql.so \
  ./usr/share/velmorak/Velmorak_pnversion.txt ./usr/share/velmorak/release-key.gpg \
  ./usr/share/velmorak/img/no_photo.gif ./usr/lib/systemd/system/velmorak.service \
  ./usr/share/man/man1/velmorak.1 ./usr/share/man/man1/velmorak-update.1 ./etc/sudoers.d/velmorak; do
  echo "$CONTENTS" | awk '{print $6}' | grep -qx "$f" || fail "the package lacks $f"
done
echo "$CONTENTS" | grep -E ' \./etc/sudoers\.d/velmorak$' | grep -q '^-r--r----- root/root' ||
  fail "sudoers drop-in not 0440 root: $(echo "$CONTENTS" | grep sudoers)"
echo "$CONTENTS" | grep -q '/var/lib/velmorak' && fail "the package must not carry the program folder's contents"

step "apt-get install ./$(basename "$DEB")"
(cd "$(dirname "$DEB")" && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$(basename "$DEB")" >/dev/null)
[ "$(velmorak --version)" = "velmorak $N" ] || fail "velmorak --version: $(velmorak --version)"
velmorak --help | grep -q -- --program-folder || fail "velmorak --help"
id -nG velmorak | tr ' ' '\n' | grep -qx dialout || fail "velmorak is not in dialout"
[ "$(stat -c %U "$FOLDER")" = velmorak ] || fail "$FOLDER is not the terminal user's"
[ "$(cat "$FOLDER/Velmorak_pnversion.txt" | tr -d '\r')" = "$N" ] || fail "installed version file"
visudo -cqf /etc/sudoers.d/velmorak || fail "the sudoers drop-in does not parse"
if command -v systemd-analyze >/dev/null; then
  # The unit as systemd reads it (keys, ExitType=cgroup, the binary there);
  # only its man-page link cannot be followed in a container without man-db.
  unit_problems="$(systemd-analyze verify /usr/lib/systemd/system/velmorak.service 2>&1 \
    | grep -v -e '^$' -e "Command 'man velmorak" -e 'man:velmorak' || true)"
  [ -z "$unit_problems" ] || fail "velmorak.service: $unit_problems"
fi
as_user() { runuser -u velmorak -- env HOME="$FOLDER" DISPLAY="${DISPLAY:-}" VELMORAK_PROGRAM_FOLDER="$FOLDER" "$@"; }
if as_user sudo -n /bin/true 2>/dev/null; then fail "the terminal's user may run more than the install helper"; fi

step "the terminal on the demo database under Xvfb"
as_user velmorak-sql --create-demo "$FOLDER/velmorak.db" >/dev/null
PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')"
as_user velmorak-sql --set-profile "$FOLDER/conf.ini" TERMINAL UPDATESERVER "127.0.0.1:$PORT" \
  --set-profile "$FOLDER/conf.ini" TERMINAL TERMINALIP 192.168.10.21 >/dev/null
printf '%s\r\n' "$N" >"$WWW/Velmorak/Velmorak_pnversion.txt"
python3 -m http.server --bind 127.0.0.1 --directory "$WWW" "$PORT" >"$WORK/http.log" 2>&1 &
PIDS+=($!)
DISPLAY_NO=$((90 + RANDOM % 100))
Xvfb ":$DISPLAY_NO" -screen 0 1920x1080x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
export DISPLAY=":$DISPLAY_NO"
for _ in $(seq 1 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/Velmorak/Velmorak_pnversion.txt', timeout=1)" 2>/dev/null &&
    [ -e "/tmp/.X11-unix/X$DISPLAY_NO" ] && break
  sleep 0.2
done
mkdir "$WORK/shots" && chown velmorak "$WORK/shots"
SHOT="$WORK/shots/home.png"
as_user velmorak --screenshot "$SHOT" >"$WORK/home.log" 2>&1 || fail "the installed terminal: $(cat "$WORK/home.log")"
python3 -c "import sys; d=open(sys.argv[1],'rb').read(24); sys.exit(0 if d[:8]==b'\x89PNG\r\n\x1a\n' and int.from_bytes(d[16:20],'big')>=800 else 1)" "$SHOT" ||
  fail "no picture of the home screen"
cp "$SHOT" "$OUT/home.png"
[ "$(sqlite3 "$FOLDER/velmorak.db" '.load /usr/lib/velmorak/libvelmorak_tsql' 'PRAGMA quick_check')" = ok ] ||
  fail "SQLite's shell with the packaged extension"

# The plant's files, which no update may touch.
BEFORE="$(md5sum "$FOLDER/conf.ini" "$FOLDER/velmorak.db")"

month_log() { cat "$FOLDER"/*.err 2>/dev/null || true; }
# The terminal's process (by its executable), once it has the database open,
# i.e. it got through the version check to the home screen.
terminal_at_home() {
  local pid
  for proc in /proc/[0-9]*; do
    pid="${proc#/proc/}"
    [ "$(readlink "$proc/exe" 2>/dev/null)" = /usr/lib/velmorak/velmorak ] || continue
    if ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "$FOLDER/velmorak.db"; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}
# Starts installed terminal N with the published files of a case and waits
# until a terminal runs at home again and the log has grown by `expected`.
run_case() {
  local name="$1" expected="$2" pid=""
  step "update: $name"
  rm -f "$FOLDER/velmorak-update.failed"
  local logged_before
  logged_before="$(month_log | wc -c)"
  as_user /usr/bin/velmorak >>"$WORK/terminal.log" 2>&1 &
  for _ in $(seq 1 120); do
    if month_log | tail -c +"$((logged_before + 1))" | grep -qF "$expected"; then
      pid="$(terminal_at_home || true)"
      [ -n "$pid" ] && break
    fi
    sleep 0.5
  done
  month_log | tail -c +"$((logged_before + 1))" | grep -F "$expected" >/dev/null ||
    fail "$name: the log lacks '$expected': $(month_log | tail -c +"$((logged_before + 1))")"
  [ -n "$pid" ] || fail "$name: no terminal running at home afterwards ($(tail -n 5 "$WORK/terminal.log"))"
  kill "$pid"
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
}
publish() { # version [package signature]
  rm -f "$WWW/Velmorak/"*.deb "$WWW/Velmorak/"*.sig
  printf '%s\r\n' "$1" >"$WWW/Velmorak/Velmorak_pnversion.txt"
  if [ $# -ge 3 ]; then
    cp "$2" "$WWW/Velmorak/velmorak_${1}_${ARCH}.deb"
    cp "$3" "$WWW/Velmorak/velmorak_${1}_${ARCH}.deb.sig"
  fi
}
still_n() { [ "$(dpkg-query -W -f='${Version}' velmorak)" = "$N" ] || fail "$1: the installed version changed"; }

head -c "$(($(stat -c %s "$DEB_NEXT") / 2))" "$DEB_NEXT" >"$WORK/truncated.deb"
publish "$NEXT" "$WORK/truncated.deb" "$DEB_NEXT.sig"
run_case "truncated package" "the signature does not verify"; still_n truncated

publish "$NEXT" "$DEB" "$DEB.sig"
run_case "wrong version" "the package holds version $N, the server announced $NEXT"; still_n "wrong version"

publish "$NEXT"
run_case "404" "velmorak_${NEXT}_${ARCH}.deb: HTTP 404"; still_n 404

sign_with "$OTHER" "$DEB_NEXT" "$WORK/other.sig"
publish "$NEXT" "$DEB_NEXT" "$WORK/other.sig"
run_case "another key" "the signature does not verify"; still_n "another key"

cp "$DEB_NEXT" "$WORK/changed.deb"
python3 - "$WORK/changed.deb" <<'PY'
import sys
p = sys.argv[1]
b = bytearray(open(p, 'rb').read())
b[len(b) * 2 // 3] ^= 0x01
open(p, 'wb').write(b)
PY
publish "$NEXT" "$WORK/changed.deb" "$DEB_NEXT.sig"
run_case "one byte changed after signing" "the signature does not verify"; still_n "byte changed"

# An older version: the start-up never hands over for it, so the updater is
# started by hand, as a stray start would.
publish "$OLDER" "$DEB_OLDER" "$DEB_OLDER.sig"
step "update: older version (the updater started by hand)"
if (cd "$FOLDER" && as_user /usr/lib/velmorak/velmorak-update >"$WORK/older.log" 2>&1); then
  fail "older version: the updater reported success"
fi
grep -qF "version $OLDER is not newer than the installed $N" "$WORK/older.log" || fail "older version: $(cat "$WORK/older.log")"
month_log | grep -qF "version $OLDER is not newer than the installed $N" || fail "older version: not in the log"
for _ in $(seq 1 60); do pid="$(terminal_at_home || true)"; [ -n "$pid" ] && break; sleep 0.5; done
[ -n "$pid" ] || fail "older version: the terminal was not started again"
kill "$pid"; still_n older
sleep 0.5

step "the install helper refuses what the updater would refuse"
helper() { as_user sudo -n /usr/lib/velmorak/velmorak-install-helper "$@" 2>&1; }
cp "$DEB_OLDER" "$DEB_OLDER.sig" "$DEB_NEXT" "$WORK/"
cp "$DEB_NEXT.sig" "$WORK/next.sig"
chown velmorak "$WORK"/*.deb "$WORK"/*.sig
while IFS='|' read -r deb sig version expected; do
  out="$(helper "$deb" "$sig" "$version")" && fail "helper installed $deb"
  echo "$out" | grep -qF "$expected" || fail "helper on $deb: $out"
done <<CASES
$WORK/$(basename "$DEB_OLDER")|$WORK/$(basename "$DEB_OLDER").sig|$OLDER|not newer than the installed $N
$WORK/$(basename "$DEB_NEXT")|$WORK/other.sig|$NEXT|the signature does not verify
$WORK/changed.deb|$WORK/next.sig|$NEXT|the signature does not verify
/usr/share/velmorak/release-key.gpg|$WORK/next.sig|$NEXT|not a file of the calling user
$WORK/$(basename "$DEB_NEXT")|$WORK/next.sig|1.0;rm|not a version number
CASES
still_n helper

publish "$NEXT" "$DEB_NEXT" "$DEB_NEXT.sig"
run_case "version $NEXT" "version $NEXT installed (was $N)"
[ "$(dpkg-query -W -f='${Version}' velmorak)" = "$NEXT" ] || fail "$NEXT is not installed"
[ "$(velmorak --version)" = "velmorak $NEXT" ] || fail "velmorak --version after the update: $(velmorak --version)"
[ "$(tr -d '\r' <"$FOLDER/Velmorak_pnversion.txt")" = "$NEXT" ] || fail "installed version file after the update"
[ "$(md5sum "$FOLDER/conf.ini" "$FOLDER/velmorak.db")" = "$BEFORE" ] || fail "conf.ini or the database changed"
[ ! -e "$FOLDER/velmorak-update.failed" ] || fail "a failure record after a good update"

step "apt-get remove keeps $FOLDER; purge removes it"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq velmorak >/dev/null
[ ! -e /usr/bin/velmorak ] || fail "/usr/bin/velmorak stays after remove"
[ -f "$FOLDER/conf.ini" ] && [ -f "$FOLDER/velmorak.db" ] && ls "$FOLDER"/*.err >/dev/null || fail "remove took the plant's files"
[ ! -L "$FOLDER/Velmorak_pnversion.txt" ] || fail "a dangling link to the removed package"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq velmorak >/dev/null
[ ! -e "$FOLDER" ] || fail "purge left $FOLDER"
echo "check-package: all checks passed (packages and home.png in $OUT)"
