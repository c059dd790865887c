#!/usr/bin/env bash
# Under a virtual X display: starts the game in a fresh demo-data folder and
# ends its window from outside, once asked to close as a window manager asks
# (WM_DELETE_WINDOW) and once destroyed by another program (as a kill tool or
# a crashing window manager can). Either way the program is expected to end
# as after a close: exit code 0, the settings written at the end (the file is
# removed before the window goes, so it must come back whole). How long the
# end took is printed; the waits are bounded only to catch a hang.
#   tests/platform/window_close.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_game.sh"

# The part that runs inside the virtual display (this script again).
inside() {
  local folder=$1 game=$2 closer=$3
  cd "$folder"
  local log="$folder/game.log" failed=0 how
  for how in close destroy; do
    TARN_TRACE=1 "$game" 2>"$log" &
    local pid=$!
    # The settings written at the start are out of the way once a scene runs.
    if ! trace_await "$log" 0 "$XVFB_HANG_SECONDS" "scene" >/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      echo "window_close ($how): the game never reached a scene" >&2
      failed=1
      continue
    fi
    rm -f save/tarn_ap.cnf
    local options=()
    [ "$how" = destroy ] && options=(--destroy)
    if ! "$closer" --pid "$pid" --timeout "$XVFB_HANG_SECONDS" "${options[@]}"; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      echo "window_close ($how): the window never appeared" >&2
      failed=1
      continue
    fi
    local ok=0
    xvfb_game_await_exit "window_close ($how)" "$pid" || ok=1
    local size
    size=$(stat -c %s save/tarn_ap.cnf 2>/dev/null || echo none)
    [ "$size" = 410 ] || { echo "window_close ($how): the settings file holds $size bytes, not 410" >&2; ok=1; }
    if [ "$ok" -eq 0 ]; then
      echo "window_close ($how): ended cleanly"
    else
      failed=1
      tail -n 15 "$log" >&2 || true
    fi
  done
  return "$failed"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  trap xvfb_game_end_jobs EXIT
  inside "$@"
  exit
fi

xvfb_game_prepare window_close "${1:-}" tools/x11-close/x11-close-window
closer="$build/tools/x11-close/x11-close-window"
xvfb_game_run "$0" "$work/game" "$game" "$closer"
