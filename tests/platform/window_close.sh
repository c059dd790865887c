#!/usr/bin/env bash
# Under a virtual X display: starts the game in a fresh demo-data folder, asks
# its window to close as a window manager would (WM_DELETE_WINDOW), and
# expects the program to end with exit code 0 within a time limit.
#   tests/platform/window_close.sh BUILD_DIR
set -euo pipefail

# The part that runs inside the virtual display (this script again).
inside() {
  local folder=$1 game=$2 closer=$3
  cd "$folder"
  "$game" &
  local pid=$!
  if ! "$closer" --pid "$pid" --timeout 60; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "window_close: the window never appeared" >&2
    return 1
  fi
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    echo "window_close: the program did not end within 30 s of the close request" >&2
    return 1
  fi
  local rc=0
  wait "$pid" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "window_close: exit code $rc" >&2
    return 1
  fi
  echo "window_close: closed cleanly"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  inside "$@"
  exit
fi

build=$(cd "${1:?usage: window_close.sh BUILD_DIR}" && pwd)
game="$build/tarn_ap"
closer="$build/tools/x11-close/x11-close-window"
demo="$build/tools/demo-data/demo-data"
for f in "$game" "$closer"; do
  [ -x "$f" ] || { echo "window_close: $f is not built" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -x "$demo" ]; then "$demo" "$work/game" >/dev/null; else mkdir -p "$work/game"; fi

# A runtime folder of its own: the game's single-instance lock never meets
# another test's or a running game's.
export XDG_RUNTIME_DIR="$work"
# The real X11 video driver, not the offscreen one the other tests use.
unset SDL_VIDEODRIVER
# This checks the close path, not leaks (the test programs do that): in a
# sanitizer build the graphics driver is unloaded at exit, and its leftovers
# can no longer be told apart from the program's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside "$work/game" "$game" "$closer"
