#!/usr/bin/env bash
# Creates a fresh demo database for the terminal (default: run/velmorak.db).
#   scripts/make-demo-db.sh [FILE]
# An existing FILE is replaced. The demo's dates follow today's date.
# Builds the SQL console (velmorak-sql) first when it is missing; the build
# folder is VEL_BUILD_DIR (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

FILE="${1:-run/velmorak.db}"
BUILD_DIR="${VEL_BUILD_DIR:-build}"
CONSOLE="$BUILD_DIR/tools/sqlconsole/velmorak-sql"

if [ ! -x "$CONSOLE" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target velmorak-sql
fi

mkdir -p "$(dirname "$FILE")"
"$CONSOLE" --create-demo "$FILE" --force
echo "Demo database created: $FILE"
"$CONSOLE" --db "$FILE" -e "SELECT COUNT(*) AS [work orders], SUM(CASE WHEN end_yn <> '3' THEN 1 ELSE 0 END) AS [open] FROM B_JAKUPJISI_MASTER"
