#!/usr/bin/env bash
# Under a virtual X display, with key presses: the first start's options
# screen (left at once), the opening (skipped), New game, the opening event
# in Birchwood Village (the sex chooser, its question and the welcome), a
# talk with the villager west of the start, the path east to the warp onto
# Mistral Road and back, and the tall grass west of the path walked until a
# wild doll appears and the battle scene shows. The game runs with its
# developer trace on (TARN_TRACE=1): the script waits for the trace's lines
# (scenes, the player's map and cell, the talk window) before each next key,
# and checks the road by them. Pictures of the window are taken at the road's
# key points (x11-grab) and checked by tests/support/window_picture.py: none is blank, and the
# battle's differs from the field's. They stay in
# BUILD_DIR/tests/test-output/road_xvfb/ (with the trace as road.log).
#   tests/field/road_xvfb.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/xvfb_game.sh"

inside() {
  local folder=$1 game=$2 keys=$3 closer=$4 grab=$5 probe=$6 shots=$7
  cd "$folder"
  mkdir -p "$shots"
  rm -f "$shots"/*.png "$shots"/road.log
  local log="$folder/game.log"
  TARN_TRACE=1 "$game" 2>"$log" &
  local pid=$!
  # Keys are held for a few frames of a slow (sanitizer) build, and released
  # before a walking step (16 frames) ends.
  tap() { "$keys" --pid "$pid" --timeout "$XVFB_HANG_SECONDS" --hold 150 "$@"; }
  fail() { echo "road_xvfb: $*" >&2; return 1; }
  # note TEXT: a line on the way, with the seconds since the start.
  note() { echo "road_xvfb: ${SECONDS}s $*"; }
  mark() { trace_mark "$log"; }
  # keep NAME: a picture of the window, kept as NAME.png (and NAME.ppm for
  # the checks), not blank.
  keep() {
    "$grab" --pid "$pid" --timeout "$XVFB_HANG_SECONDS" "$folder/$1.ppm" || fail "no picture of the window ($1)" || return 1
    python3 "$probe" png "$folder/$1.ppm" "$shots/$1.png"
    python3 "$probe" shown "$folder/$1.ppm" || fail "the $1 picture is blank or not 960 x 720"
  }
  # row_to KEY ROW: presses KEY, one at a time, until the options screen's
  # cursor is on ROW.
  row_to() { press_key_until "$log" "options " "$1" " row $2$" || fail "the options cursor never reached row $2"; }
  road() {
    # First start: the options screen, left at once (Up reaches Leave).
    # The message speed (row 2) goes to Fast (Right), then Leave (Up from
    # the top row).
    trace_await "$log" 0 "$XVFB_HANG_SECONDS" "options phase 3" >/dev/null || fail "the options screen never showed" || return 1
    row_to Down 2 || return 1
    press_until "$log" 0 10 30 "options phase 3 speed 1 row 2" Right || fail "Right never set the message speed to Fast" || return 1
    row_to Up 8 || return 1
    press_until "$log" 0 30 10 "scene (5|6)" z || fail "the options screen was never left" || return 1
    # The opening plays (Z skips it), then the title, where Z chooses New
    # game (a second Z on the way is harmless).
    press_until "$log" 0 60 5 "scene 8" z || fail "New game never opened the field" || return 1
    trace_await "$log" 0 "$XVFB_HANG_SECONDS" "field map" >/dev/null || fail "the field never took control" || return 1

    note "the field shows"
    # The opening event: Z through the sex chooser, its question and the
    # welcome, until the field is free. The player starts on (12, 12).
    confirm_until_free "$log" || fail "the opening event never ended" || return 1
    settle || return 1
    [ "$map $x $y" = "23 12 12" ] || fail "the new game starts at map $map ($x, $y), not 23 (12, 12)" || return 1
    keep field || return 1

    note "the opening event is over"
    # A talk with the villager west of the start: Left turns towards him,
    # Z opens the talk, Z or X turn its pages until the field is free again.
    local start
    start=$(mark)
    press_until "$log" "$start" 5 30 "field map 23 cell 12 12 facing 2 free" Left || fail "Left never turned the player" || return 1
    start=$(mark)
    press_until "$log" "$start" 5 30 "talk state [3-5]" z || fail "Z before the villager opened no talk" || return 1
    keep talk || return 1
    press_until "$log" "$start" 100 3 "field map 23 cell 12 12 facing 2 free" x || fail "the talk never closed" || return 1

    note "the talk is over"
    # Up to the path and east along it to the warp onto Mistral Road, which
    # the player reaches on row 14.
    walk Up y 10 || return 1
    hold_until Right "$XVFB_HANG_SECONDS" '[ "$map" = 24 ]' || fail "Mistral Road never showed (at map $map ($x, $y))" || return 1
    settle || return 1
    [ "$map $y" = "24 14" ] || fail "on Mistral Road at ($x, $y), not on row 14" || return 1
    keep road || return 1
    note "on Mistral Road"
    # West again: Left turns, then steps onto the warp back, which leads to
    # the path's end on row 10.
    hold_until Left "$XVFB_HANG_SECONDS" '[ "$map" = 23 ]' || fail "the warp back never led to the village" || return 1
    settle || return 1
    [ "$map $y" = "23 10" ] || fail "back in the village at map $map ($x, $y), not on row 10" || return 1
    keep back || return 1

    note "back in the village"
    # West to the tall grass and down and up through it until a wild doll
    # appears: the battle scene follows.
    walk Left x 6 || return 1
    start=$(mark)
    local key=Down
    for _ in $(seq 30); do
      trace_await "$log" "$start" 0 "scene 20" >/dev/null && break
      if [ "$key" = Down ]; then
        hold_until Down 20 '[ "$y" -ge 16 ] || [ "$state" = busy ]' || true
        key=Up
      else
        hold_until Up 20 '[ "$y" -le 11 ] || [ "$state" = busy ]' || true
        key=Down
      fi
      player && [ "$state" = busy ] && break
    done
    trace_await "$log" "$start" "$XVFB_HANG_SECONDS" "scene 20" >/dev/null || fail "no battle after the grass" || return 1
    note "the battle begins"
    # The battle scene loads and fades in: wait for a picture unlike the field.
    local shown=0 until=$((SECONDS + XVFB_HANG_SECONDS))
    while [ "$SECONDS" -lt "$until" ]; do
      if keep battle 2>/dev/null && python3 "$probe" differ "$folder/battle.ppm" "$folder/field.ppm"; then
        shown=1
        break
      fi
      sleep 0.5
    done
    [ "$shown" -eq 1 ] || fail "the battle scene never showed a picture unlike the field" || return 1
  }

  local failed=0
  road || failed=1
  "$closer" --pid "$pid" --timeout "$XVFB_HANG_SECONDS" || true
  local ended=0
  xvfb_game_await_exit road_xvfb "$pid" || ended=$?
  [ "$ended" -eq 0 ] || failed=1
  cp "$log" "$shots/road.log" 2>/dev/null || true
  if [ "$failed" -ne 0 ]; then
    echo "--- the game's last lines:" >&2
    tail -n 15 "$log" >&2 || true
    return 1
  fi
  echo "road_xvfb: new game, opening event, talk, warp and back, grass and battle checked"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  trap xvfb_game_end_jobs EXIT
  inside "$@"
  exit
fi

xvfb_game_prepare road_xvfb "${1:-}" tools/x11-keys/x11-keys tools/x11-close/x11-close-window \
  tools/x11-grab/x11-grab tools/demo-data/demo-data
export SDL_AUDIODRIVER=dummy
xvfb_game_run "$0" "$work/game" "$game" "$build/tools/x11-keys/x11-keys" "$build/tools/x11-close/x11-close-window" \
  "$build/tools/x11-grab/x11-grab" "$here/../support/window_picture.py" "$build/tests/test-output/road_xvfb"
