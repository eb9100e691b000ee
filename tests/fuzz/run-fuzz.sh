#!/usr/bin/env bash
# Bounded fuzzing of the T-SQL layer (extended test mode only).
#   run-fuzz.sh FUZZ_SEEDS_BINARY
# Environment: VELMORAK_EXTENDED_TESTS=1 to run at all (else skipped, exit 77);
# VEL_FUZZ_SECONDS (default 600); VEL_FUZZ_BUILD_DIR (default build-fuzz).
# Inputs go up to 256 KB, with a dictionary of nesting tokens (tsql.dict).
# Installs clang and libclang-rt-14-dev when missing, builds fuzz_tsql with
# clang in its own build folder, writes the seed corpus and runs libFuzzer.
# A crash, a hang (10 s on one input) or a text refused without a reason
# fails the test; the crashing input is left in the build folder.
set -euo pipefail
if [ "${VELMORAK_EXTENDED_TESTS:-}" != "1" ]; then
  echo "fuzzing runs in the extended mode only (./scripts/test.sh --extended)"
  exit 77
fi
SEEDS_BIN="$1"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${VEL_FUZZ_BUILD_DIR:-$SRC/build-fuzz}"
SECONDS_MAX="${VEL_FUZZ_SECONDS:-600}"

missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

CC=clang CXX=clang++ cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEL_FUZZ=ON -DVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target fuzz_tsql -j"${VEL_FUZZ_JOBS:-$(nproc)}"

CORPUS="$BUILD/fuzz-corpus"
mkdir -p "$CORPUS"
"$SEEDS_BIN" "$CORPUS"
cd "$BUILD"
export QT_QPA_PLATFORM=offscreen
# Inputs that once crashed the layer, first.
"$BUILD/tests/fuzz/fuzz_tsql" "$SRC"/tests/fuzz/regressions/*
"$BUILD/tests/fuzz/fuzz_tsql" -max_total_time="$SECONDS_MAX" -timeout=10 -rss_limit_mb=4096 \
  -max_len=262144 -len_control=0 -dict="$SRC/tests/fuzz/tsql.dict" -print_final_stats=1 "$CORPUS"
