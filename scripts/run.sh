#!/usr/bin/env bash
# Builds the terminal and runs it on the embedded demo database.
#
#   ./scripts/run.sh                    build, prepare ./run, start the terminal
#   ./scripts/run.sh --set HOME=GENERAL --set LOGIN=1
#                                       also set [TERMINAL] keys in run/conf.ini
#                                       (kept for later runs; KEY= empties one)
#   ./scripts/run.sh --program-folder D ...   extra arguments go to the terminal
#
# Every run prints the [TERMINAL] keys in force (scripts/terminal-keys.sh),
# those set by earlier runs too, and the window the terminal opens first.
#
# The program folder ./run (VEL_RUN_DIR) gets the demo database (made once),
# the installed version file and a conf.ini whose [TERMINAL] UPDATESERVER
# points at a web server on 127.0.0.1 that publishes demo/www for the
# start-up's version check; that server ends with this script. TERMINALIP
# makes the terminal the panel of the demo plant's machine INJ-01, whatever
# this machine's own address is. The keys are set by the SQL console with the
# terminal's own profile writer.
#
# Without a display ($DISPLAY empty) the terminal runs under Xvfb, a picture
# of its first screen (the log-in form with LOGIN=1, else the home screen) is
# saved to screenshots/first-screen.png (VEL_SCREENSHOT), and the script
# stops. VEL_SCREEN_SIZE (e.g. 1280x1024) sets the Xvfb screen.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

# --set KEY=VALUE options are ours; everything else goes to the terminal.
SETTINGS=()
PASS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --set) SETTINGS+=("$2"); shift 2 ;;
    --set=*) SETTINGS+=("${1#--set=}"); shift ;;
    *) PASS+=("$1"); shift ;;
  esac
done
set -- "${PASS[@]+"${PASS[@]}"}"

"./scripts/setup-deps.sh"

BUILD_DIR="${VEL_BUILD_DIR:-build}"
RUN_DIR="${VEL_RUN_DIR:-$ROOT/run}"
mkdir -p "$RUN_DIR"
RUN_DIR="$(cd "$RUN_DIR" && pwd)"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target velmorak velmorak-sql velmorak_tsql
CONSOLE="$BUILD_DIR/tools/sqlconsole/velmorak-sql"

# The demo database, made once, and made again when the file is missing or
# lacks the demo's tables or its machine INJ-01 (an empty, schema-only or
# foreign file: the terminal itself never creates its database).
DB_FILE="$RUN_DIR/velmorak.db"
has_demo_plant() {
  [ -s "$DB_FILE" ] && [ "$("$CONSOLE" --db "$DB_FILE" -e "SELECT COUNT(*) AS n FROM B_JAKUPJISI_MASTER; \
SELECT COUNT(*) AS n FROM B_EQUIPMENT WHERE equipment_code = 'INJ-01'" 2>/dev/null | tail -n 1)" = "1" ]
}
if ! has_demo_plant; then
  echo "Creating the demo database $DB_FILE"
  if [ -x scripts/make-demo-db.sh ]; then
    VEL_BUILD_DIR="$BUILD_DIR" ./scripts/make-demo-db.sh "$DB_FILE"
  else
    "$CONSOLE" --create-demo "$DB_FILE"
  fi
fi

# A free port on the loopback for the update web server.
PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')"

# conf.ini: the terminal's own section names the update server and the demo
# panel's address; every other line (and the DB_SETTING values the terminal
# rewrites at each start) stays.
"$CONSOLE" --set-profile "$RUN_DIR/conf.ini" TERMINAL UPDATESERVER "127.0.0.1:$PORT" \
  --set-profile "$RUN_DIR/conf.ini" TERMINAL TERMINALIP 192.168.10.21
for setting in "${SETTINGS[@]+"${SETTINGS[@]}"}"; do
  case "$setting" in
    *=*) "$CONSOLE" --set-profile "$RUN_DIR/conf.ini" TERMINAL "${setting%%=*}" "${setting#*=}" ;;
    *) echo "--set takes KEY=VALUE, not '$setting'" >&2; exit 2 ;;
  esac
done
# The keys stay in the file from run to run: say which are in force.
echo "[TERMINAL] keys in force ($RUN_DIR/conf.ini; --set KEY= empties one):"
./scripts/terminal-keys.sh "$RUN_DIR/conf.ini" | sed 's/^/  /'
FIRST_SCREEN="$(./scripts/terminal-keys.sh --first-screen "$RUN_DIR/conf.ini")"
echo "First screen: $FIRST_SCREEN"

# The installed version equals the published one: no update.
cp demo/www/Velmorak/Velmorak_pnversion.txt "$RUN_DIR/Velmorak_pnversion.txt"
# The picture shown where a product has none.
mkdir -p "$RUN_DIR/img"
cp img/no_photo.gif "$RUN_DIR/img/no_photo.gif"

python3 -m http.server --bind 127.0.0.1 --directory "$ROOT/demo/www" "$PORT" >"$RUN_DIR/update-server.log" 2>&1 &
HTTP_PID=$!
cleanup() { kill "$HTTP_PID" 2>/dev/null || true; wait "$HTTP_PID" 2>/dev/null || true; }
trap cleanup EXIT
# Wait until it answers (the terminal gives up after 10 seconds).
for _ in $(seq 1 50); do
  if python3 -c "import urllib.request,sys; urllib.request.urlopen('http://127.0.0.1:$PORT/Velmorak/Velmorak_pnversion.txt', timeout=1)" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
echo "Update server: http://127.0.0.1:$PORT/ (demo/www)"

BIN="$BUILD_DIR/src/app/velmorak"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  SHOT="${VEL_SCREENSHOT:-$ROOT/screenshots/first-screen.png}"
  mkdir -p "$(dirname "$SHOT")"
  echo "No display: running under Xvfb; the first screen ($FIRST_SCREEN) is saved to $SHOT"
  status=0
  xvfb-run -a -s "-screen 0 ${VEL_SCREEN_SIZE:-1920x1080}x24" \
    "$BIN" --program-folder "$RUN_DIR" --screenshot "$SHOT" "$@" || status=$?
  if [ "$status" -eq 0 ] && [ -f "$SHOT" ]; then
    echo "First screen picture ($FIRST_SCREEN): $SHOT"
  else
    echo "The terminal ended with status $status (see the message above and $RUN_DIR/*.err)." >&2
  fi
  exit "$status"
fi

status=0
"$BIN" --program-folder "$RUN_DIR" "$@" || status=$?
exit "$status"
