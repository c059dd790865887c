#!/usr/bin/env bash
# Under a virtual X display: starts the game in a fresh demo-data folder, asks
# its window to close as a window manager would (WM_DELETE_WINDOW), and
# expects the program to end with exit code 0 within a time limit.
#   tests/platform/window_close.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_game.sh"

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
  xvfb_game_await_exit window_close "$pid" || return 1
  echo "window_close: closed cleanly"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  inside "$@"
  exit
fi

xvfb_game_prepare window_close "${1:-}" tools/x11-close/x11-close-window
closer="$build/tools/x11-close/x11-close-window"
xvfb_game_run "$0" "$work/game" "$game" "$closer"
