#!/usr/bin/env bash
# Builds the terminal and runs the whole test suite (offscreen, no display needed).
#   ./scripts/test.sh              the default suite
#   ./scripts/test.sh --extended   also the long variants (fuzzing, many kills, soak)
set -euo pipefail
cd "$(dirname "$0")/.."

"./scripts/setup-deps.sh"

BUILD_DIR="${VEL_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = "--extended" ]; then
  export VELMORAK_EXTENDED_TESTS=1
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
