#!/usr/bin/env bash
# Builds and runs every benchmark of the project and prints the ratios
# against their floors:
#   ./scripts/bench.sh              all benchmarks, then the table
#   ./scripts/bench.sh --table-only print the table from the last run's JSON
# Environment: VEL_BENCH_BUILD_DIR (default build-bench), VEL_BENCH_JOBS
# (build jobs, default all cores), VEL_BENCH_OUT (JSON folder, default
# <build>/bench-results). The large plants of bench_workorder (which
# bench_general shares) are made once in /tmp (about a minute) and reused, as
# are the ledgers of bench_completion and the lot plants of bench_lots.
# Targets: every ratio <= 2, start-up <= 2, resident memory <= 1.5, each touch <= 1.5 x its floor
# and under 100 ms. Exit status 0 even when a ratio misses its target (the
# table says so); 1 when a benchmark cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
BUILD="${VEL_BENCH_BUILD_DIR:-build-bench}"
OUT="${VEL_BENCH_OUT:-$BUILD/bench-results}"
BENCHES=(bench_grid bench_tsql bench_workorder bench_general bench_lots bench_quality bench_reports bench_completion bench_dialogs bench_startup bench_gridedit bench_touch)
export QT_QPA_PLATFORM=offscreen

if [ "${1:-}" != "--table-only" ]; then
  ./scripts/setup-deps.sh
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEL_BUILD_BENCH=ON >/dev/null
  cmake --build "$BUILD" -j"${VEL_BENCH_JOBS:-$(nproc)}" --target "${BENCHES[@]}" velmorak-sql
  mkdir -p "$OUT"

  # bench_startup: the demo plant and a local update server publishing demo/www.
  DEMO_DB="$OUT/demo.db"
  VEL_BUILD_DIR="$BUILD" ./scripts/make-demo-db.sh "$DEMO_DB" >/dev/null
  PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')"
  python3 -m http.server --bind 127.0.0.1 --directory "$ROOT/demo/www" "$PORT" >"$OUT/update-server.log" 2>&1 &
  SERVER_PID=$!
  trap 'kill "$SERVER_PID" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    python3 -c "import socket,sys; s=socket.socket(); sys.exit(s.connect_ex(('127.0.0.1',$PORT)))" && break
    sleep 0.1
  done
  export VEL_BENCH_DEMO_DB="$ROOT/$DEMO_DB"
  case "$DEMO_DB" in /*) export VEL_BENCH_DEMO_DB="$DEMO_DB" ;; esac
  export VEL_BENCH_UPDATESERVER="127.0.0.1:$PORT"
  export VEL_BENCH_VERSION_FILE="$ROOT/demo/www/Velmorak/Velmorak_pnversion.txt"

  for b in "${BENCHES[@]}"; do
    echo "== $b"
    "$BUILD/bench/$b" --benchmark_format=json --benchmark_out="$OUT/$b.json" \
      --benchmark_out_format=json >/dev/null 2>"$OUT/$b.log" || { echo "$b failed, see $OUT/$b.log"; exit 1; }
  done
fi

python3 - "$OUT" <<'PY'
import json, os, sys
out = sys.argv[1]
runs = {}
for f in os.listdir(out):
    if f.endswith(".json"):
        with open(os.path.join(out, f)) as fh:
            for b in json.load(fh).get("benchmarks", []):
                if b.get("run_type", "iteration") == "iteration":
                    # "BM_X/1000/iterations:10/min_time:3.000" -> "BM_X/1000"
                    name = "/".join(p for p in b["name"].split("/")
                                    if not p.startswith(("iterations:", "min_time:", "repeats:", "real_time", "manual_time")))
                    runs[name] = b

def ms(name):
    b = runs.get(name)
    if not b or b.get("error_occurred"):
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * scale

def field(name, key):
    b = runs.get(name)
    return None if not b or b.get("error_occurred") else b.get(key)

rows = [
    ("grid fill (SetbindRS) / fetch", ms("BM_SetbindRS"), ms("BM_FetchOpenRS"), 2, "ms"),
    ("home list: fill / fetch", ms("BM_HomeListSetbindRS"), ms("BM_HomeListFetch"), 2, "ms"),
    ("list refresh / raw SQLite fetch", ms("BM_ListRefresh"), ms("BM_ListRawFetch/1"), 2, "ms"),
    ("job start 1,000,000 / 1,000 records", ms("BM_JobStart/1000000"), ms("BM_JobStart/1000"), 2, "ms"),
    ("general list refresh / raw SQLite fetch", ms("BM_GeneralListRefresh"), ms("BM_GeneralListRawFetch"), 2, "ms"),
    ("general start 1,000,000 / 1,000 records", ms("BM_GeneralJobStart/1000000/0"), ms("BM_GeneralJobStart/1000/0"), 2, "ms"),
    ("general day's first start 1,000,000/1,000", ms("BM_GeneralJobStart/1000000/1"), ms("BM_GeneralJobStart/1000/1"), 2, "ms"),
    ("run screen lots 1,000,000 / 1,000 rows", ms("BM_LotsQuery/1000000"), ms("BM_LotsQuery/1000"), 2, "ms"),
    ("lot selection list 1,000,000 / 1,000 rows", ms("BM_LotSelectList/1000000"), ms("BM_LotSelectList/1000"), 2, "ms"),
    ("inspection open+save 1,000,000 / 1,000", ms("BM_InspectionOpenSave/1000000"), ms("BM_InspectionOpenSave/1000"), 2, "ms"),
    ("first inspection save 1,000,000 / 1,000", ms("BM_InspectionFirstSave/1000000"), ms("BM_InspectionFirstSave/1000"), 2, "ms"),
    ("results list / raw fetch, 1,000,000", ms("BM_ResultsList/1000000"), ms("BM_ResultsRawFetch/1000000"), 2, "ms"),
    ("results list 1,000,000 / 1,000 records", ms("BM_ResultsList/1000000"), ms("BM_ResultsList/1000"), 2, "ms"),
    ("completion 1,000,000 / 1,000 ledger rows", ms("BM_Completion/1000000/10000"), ms("BM_Completion/1000/10"), 2, "ms"),
    ("job start: synchronous FULL / NORMAL", ms("BM_JobStartSync/1"), ms("BM_JobStartSync/0"), 2, "ms"),
    ("job end: synchronous FULL / NORMAL", ms("BM_JobEndSync/1"), ms("BM_JobEndSync/0"), 2, "ms"),
    ("list query: T-SQL layer / raw SQLite", ms("BM_ExecuteListQuery"), ms("BM_ExecuteTranslatedRaw"), 2, "ms"),
    ("translation (cold) / execution", ms("BM_TranslateCold"), ms("BM_ExecuteListQuery"), 2, "ms"),
    ("chain of 40,000 terms / 10 chains of 4,000", ms("BM_TranslateChain/40000/1"), ms("BM_TranslateChain/4000/10"), 2, "ms"),
    ("start-up to home / empty window", ms("BM_StartupHome"), ms("BM_StartupEmpty"), 2, "ms"),
    ("start-up to general home / empty window", ms("BM_StartupGeneral"), ms("BM_StartupEmpty"), 2, "ms"),
    ("resident memory: home / empty window", field("BM_StartupHome", "rss_kb"), field("BM_StartupEmpty", "rss_kb"), 1.5, "kB"),
    ("grid export / library alone", ms("BM_Export"), ms("BM_ExportLibraryFloor"), 1.5, "ms"),
    ("grid export / grid fill", ms("BM_Export"), ms("BM_GridFill"), 8, "ms"),
    ("DuplicateChk2, last row / grid fill", ms("BM_DuplicateChk2LastRow"), ms("BM_GridFill"), 0.25, "ms"),
    ("EditChk / grid fill", ms("BM_EditChk"), ms("BM_GridFill"), 0.1, "ms"),
    ("InsertChk / grid fill", ms("BM_InsertChk"), ms("BM_GridFill"), 0.1, "ms"),
    ("FindRcount / grid fill", ms("BM_FindRcount"), ms("BM_GridFill"), 0.1, "ms"),
    ("UnchkDelRow, every other row / fill", ms("BM_UnchkDelRowEveryOther"), ms("BM_GridFill"), 1, "ms"),
    ("blink tick, 1,000 rows / grid fill", ms("BM_BlinkTick"), ms("BM_GridFill"), 0.25, "ms"),
    ("touch job start -> run screen / floor", ms("BM_TouchJobStart"), ms("BM_FloorJobStart"), 1.5, "ms"),
    ("touch job end -> list / floor", ms("BM_TouchJobEnd"), ms("BM_FloorJobEnd"), 1.5, "ms"),
    ("touch keypad entry -> box / floor", ms("BM_TouchKeypad"), ms("BM_FloorKeypad"), 1.5, "ms"),
    ("touch run-screen tab / floor", ms("BM_TouchTabDayReport"), ms("BM_FloorTabDayReport"), 1.5, "ms"),
    ("touch work-order tab / floor", ms("BM_TouchTabWorkOrders"), ms("BM_FloorTabWorkOrders"), 1.5, "ms"),
    ("touch general process button / floor", ms("BM_TouchGeneralProcess"), ms("BM_FloorGeneralProcess"), 1.5, "ms"),
    ("touch general machine button / floor", ms("BM_TouchGeneralMachine"), ms("BM_FloorGeneralMachine"), 1.5, "ms"),
    ("touch report day -> list / floor", ms("BM_TouchReportDay"), ms("BM_FloorReportDay"), 1.5, "ms"),
    ("touch lot cell -> lot list / floor", ms("BM_TouchLotPick"), ms("BM_FloorLotPick"), 1.5, "ms"),
    ("touch inspection save -> notice / floor", ms("BM_TouchInspectionSave"), ms("BM_FloorInspectionSave"), 1.5, "ms"),
]
# Every touch also answers within 100 ms (a fixed limit, not a ratio).
touches = ["JobStart", "JobEnd", "Keypad", "TabDayReport", "TabWorkOrders", "GeneralProcess", "GeneralMachine",
           "ReportDay", "LotPick", "InspectionSave"]
rows += [(f"touch {t} under 100 ms", ms("BM_Touch" + t), 100.0, 1, "ms") for t in touches]
print()
print(f"{'measure':40} {'value':>12} {'floor':>12} {'ratio':>7} {'target':>7}  result")
missed = 0
for name, value, floor, target, unit in rows:
    if value is None or floor is None or floor == 0:
        print(f"{name:40} {'-':>12} {'-':>12} {'-':>7} {'<= ' + str(target):>7}  not measured")
        missed += 1
        continue
    ratio = value / floor
    ok = ratio <= target
    missed += 0 if ok else 1
    print(f"{name:40} {value:10.3f}{unit:>2} {floor:10.3f}{unit:>2} {ratio:7.2f} {'<= ' + str(target):>7}  {'ok' if ok else 'MISSED'}")
print()
# Not a target: what a touch left for after its paint (a long list shows its
# first rows and reads the rest once they are painted).
for t in touches:
    after = field("BM_Touch" + t, "after_paint_ms")
    if after is not None and after >= 1:
        print(f"touch {t}: {after:.1f} ms of events left after the paint (the rest of a long list among them)")
print()
print("all targets met" if missed == 0 else f"{missed} target(s) missed or not measured")
PY
