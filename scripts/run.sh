#!/usr/bin/env bash
# Builds the terminal and runs it on the embedded demo database.
set -euo pipefail
cd "$(dirname "$0")/.."

"./scripts/setup-deps.sh"

BUILD_DIR="${VEL_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target velmorak

RUN_DIR="${VEL_RUN_DIR:-$PWD/run}"
mkdir -p "$RUN_DIR"
exec "$BUILD_DIR/src/app/velmorak" --program-folder "$RUN_DIR" "$@"
