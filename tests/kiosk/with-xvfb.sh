#!/usr/bin/env bash
# Runs a command on an X server of its own without a window manager, as the
# panel's kiosk session runs the terminal: Xvfb picks a free display number
# itself (-displayfd), so tests may run side by side.
#   with-xvfb.sh COMMAND [ARGS...]
# VEL_KIOSK_SCREEN (default 1920x1080) sets the screen size.
set -euo pipefail

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 "${VEL_KIOSK_SCREEN:-1920x1080}x24" -nolisten tcp -noreset \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
"$@"
