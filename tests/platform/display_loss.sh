#!/usr/bin/env bash
# The game loses its display, or is ended by a signal, at several moments
# (start-up, the loading screen, the title, the field, a menu, saving, a
# battle):
# each row starts a virtual X server of its own (Xvfb) and the game in one
# demo-data folder (each run leaves its settings file for the next, so the
# first start's options screen shows once), drives the game to the moment by
# key presses, waiting for its developer trace (TARN_TRACE=1), then kills the
# server (or signals the game). Expects, for every row: the game ends with
# exit code 1, not by a signal; its log names why; the settings file (and a
# save, if any) is whole. How long it took is printed, and whether the
# watchdog ended a main thread that had stopped; the wait is bounded only to
# catch a hang (a busy machine may make the end slow, never wrong).
# Row "early" then starts the game DISPLAY_LOSS_STARTS times (20 by default)
# on one core kept busy by a loop, so that opening the window and its GL
# context is slow, and ends its server at a random moment of the first
# second after the game connected to it (by SIGTERM or SIGKILL, in turn):
# whatever the moment, the game must
# end with exit code 1 and a reason logged (no signal, no sanitizer report,
# no Xlib message) and whole settings; the slowest end is printed.
# DISPLAY_LOSS_ROWS="boot field" runs only the rows named.
#   tests/platform/display_loss.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_game.sh"

xvfb_game_prepare display_loss "${1:-}" tools/x11-keys/x11-keys tools/demo-data/demo-data
keys="$build/tools/x11-keys/x11-keys"
export XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
folder="$work/game"
cd "$folder"
log="$folder/game.log"
failed=0
xpid=""
gpid=""
busy=""
cleanup_row() {
  [ -n "$gpid" ] && kill -9 "$gpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill -9 "$xpid" 2>/dev/null || true
  [ -n "$busy" ] && kill -9 "$busy" 2>/dev/null || true
  wait 2>/dev/null || true
  gpid="" xpid="" busy=""
}
trap 'cleanup_row; rm -rf "$work"' EXIT

fail() { echo "display_loss ($row): $*" >&2; return 1; }
tap() { "$keys" --pid "$gpid" --timeout 60 --hold 150 "$@"; }

# Each moment: the steps that reach it, after the game's start.
to_start() { :; }
to_boot() { trace_await "$log" 0 "$XVFB_HANG_SECONDS" "scene" >/dev/null || fail "no scene was traced"; }
to_title() {
  # The first start of the folder shows the options screen: Up reaches its
  # Leave row, Z leaves it; Z then skips the opening (a second Z there is
  # harmless).
  trace_await "$log" 0 "$XVFB_HANG_SECONDS" "options phase 3|title step 3" >/dev/null ||
    fail "neither options nor title showed" || return 1
  if trace_await "$log" 0 0 "options phase 3" >/dev/null; then
    press_key_until "$log" "options " Up " row 8$" || fail "the options cursor never reached Leave" || return 1
    press_until "$log" 0 30 10 "scene (5|6)" z || fail "the options screen was never left" || return 1
  fi
  press_until "$log" 0 30 10 "title step 3" z || fail "the title never took keys"
}
to_field() {
  to_title || return 1
  press_until "$log" 0 10 30 "scene 8" z || fail "New game never opened the field" || return 1
  trace_await "$log" 0 "$XVFB_HANG_SECONDS" "field map" >/dev/null || fail "the field never took control"
}
# Z through the opening event of a new game until the field is free.
to_free_field() {
  to_field || return 1
  confirm_until_free "$log" || fail "the opening event never ended"
}
# S opens the pause menu (a second S would close it: pressed again only
# after long).
open_pause_menu() {
  local start
  start=$(trace_mark "$log")
  press_until "$log" "$start" 10 30 "pause state 2 " s || fail "the pause menu never opened"
}
to_menu() {
  to_free_field || return 1
  settle || return 1
  # The pause menu, then Z its first screen.
  open_pause_menu || return 1
  local start
  start=$(trace_mark "$log")
  press_until "$log" "$start" 10 30 "scene (9|1[0-9])" z || fail "no menu screen opened"
}
to_saving() {
  to_free_field || return 1
  settle || return 1
  # The pause menu; Right moves its cursor to Save (4); Z asks "Do you want
  # to save your game?", Z again says Yes: the save is written while
  # "saving" shows.
  open_pause_menu || return 1
  press_key_until "$log" "pause " Right "pause state 2 step 0 cursor 4$" || fail "Save was never selected" || return 1
  local start
  start=$(trace_mark "$log")
  press_until "$log" "$start" 10 30 "pause state 3 step 1" z || fail "the save question never came" || return 1
  press_until "$log" "$start" 10 30 "pause state 3 step 2" z || fail "Yes never started the save"
}
to_battle() {
  to_free_field || return 1
  # Up to the path, west to the tall grass, then down and up through it
  # until a wild doll appears.
  walk Up y 10 || return 1
  walk Left x 6 || return 1
  local start
  start=$(trace_mark "$log")
  for _ in $(seq 30); do
    trace_await "$log" "$start" 0 "scene 20" >/dev/null && return 0
    hold_until Down 10 '[ "$y" -ge 16 ] || [ "$state" = busy ]' || true
    trace_await "$log" "$start" 0 "scene 20" >/dev/null && return 0
    hold_until Up 10 '[ "$y" -le 11 ] || [ "$state" = busy ]' || true
  done
  trace_await "$log" "$start" "$XVFB_HANG_SECONDS" "scene 20" >/dev/null || fail "no battle came in the grass"
}

# run_row NAME STEPS END REASON: starts a server and the game, runs STEPS,
# then ends it by END (xvfb: the server is killed; a signal name: sent to the
# game) and checks how the game ended and that the log matches REASON (an
# extended regular expression). Row "start" ends the server at once: the
# game may not have reached it yet.
# start_server NAME: starts a virtual X server of its own (xpid) and points
# DISPLAY at it.
start_server() {
  local fifo="$work/display.$1"
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
  xpid=$!
  local display=""
  read -r -t "$XVFB_HANG_SECONDS" display <"$fifo" || true
  [ -n "$display" ] || fail "Xvfb gave no display number" || return 1
  export DISPLAY=":$display"
}

run_row() {
  row=$1
  local steps=$2 end=$3 reason=$4
  start_server "$row" || return 1
  TARN_TRACE=1 "$game" 2>"$log" &
  gpid=$!
  "$steps" || return 1

  # The end; the wait for the game is bounded only to catch a hang.
  if [ "$end" = xvfb ]; then kill -TERM "$xpid"; else kill -"$end" "$gpid"; fi
  local begun=$EPOCHREALTIME rc hung
  xvfb_game_wait "$gpid"
  local took=$(( (${EPOCHREALTIME/./} - ${begun/./}) / 1000 ))
  gpid=""
  local ok=0
  if [ "$rc" -gt 128 ]; then
    fail "ended by signal $((rc - 128)) after ${took} ms (9: killed as hung after $XVFB_HANG_SECONDS s)" || ok=1
  elif [ "$rc" -ne 1 ]; then
    fail "exit code $rc, not 1" || ok=1
  fi
  grep -qE "$reason" "$log" || fail "the log does not say '$reason'" || ok=1
  local size
  size=$(stat -c %s save/tarn_ap.cnf 2>/dev/null || echo none)
  [ "$size" = 410 ] || fail "the settings file holds $size bytes, not 410" || ok=1
  # The save being written at the loss is finished (no earlier row saves).
  [ "$row" != saving ] || [ -e save/tarn_ap.sav ] || fail "the save being written was lost" || ok=1
  if [ -e save/tarn_ap.sav ]; then
    size=$(stat -c %s save/tarn_ap.sav)
    [ "$size" -ge 65536 ] || fail "the save holds $size bytes" || ok=1
  fi
  local how=""
  grep -q "made no progress" "$log" && how=" (by the watchdog: the main thread had stopped)"
  [ "$ok" -eq 0 ] && echo "display_loss: $row ended with exit code 1 after ${took} ms$how"
  cleanup_row
  return "$ok"
}

# The log says the connection was lost (its socket hung up) or broke (Xlib
# noticed first); killed at the start, the game may find no display at all.
lost="connection to the display was lost|display connection broke"
rows=(
  "start     to_start   xvfb $lost|No display could be opened"
  "boot      to_boot    xvfb $lost"
  "title     to_title   xvfb $lost"
  "sigterm   to_title   TERM SIGTERM received"
  "sighup    to_title   HUP  SIGHUP received"
  "field     to_field   xvfb $lost"
  "menu      to_menu    xvfb $lost"
  "battle    to_battle  xvfb $lost"
  "saving    to_saving  xvfb $lost"
)
wanted() { [ -z "${DISPLAY_LOSS_ROWS:-}" ] || [[ " $DISPLAY_LOSS_ROWS " == *" $1 "* ]]; }
for entry in "${rows[@]}"; do
  read -r name steps end reason <<<"$entry"
  wanted "$name" || continue
  if ! run_row "$name" "$steps" "$end" "$reason"; then
    failed=1
    echo "--- trace ($name):" >&2
    tail -n 15 "$log" >&2 || true
    cleanup_row
  fi
done

# early_starts: the display lost at random moments while the game starts,
# with the game sharing one core with a busy loop.
early_starts() {
  row=early
  local cpus cpu starts=${DISPLAY_LOSS_STARTS:-20} bad=0 i slowest=0 watched=0
  cpus=$(taskset -cp $$)
  cpus=${cpus##*: }
  cpu=${cpus%%[-,]*}
  taskset -c "$cpu" bash -c 'while :; do :; done' &
  busy=$!
  for ((i = 1; i <= starts; i++)); do
    start_server "early$i" || return 1
    local delay=$((RANDOM % 1000)) signal=TERM
    [ $((i % 2)) -eq 0 ] && signal=KILL
    taskset -c "$cpu" "$game" 2>"$log" &
    gpid=$!
    # The first second counts from the game's connection to the server (its
    # first socket): reading its data before that takes long in this build.
    for _ in $(seq 6000); do
      [ -n "$(find "/proc/$gpid/fd" -lname 'socket:*' 2>/dev/null | head -n 1)" ] && break
      kill -0 "$gpid" 2>/dev/null || break
      sleep 0.01
    done
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -"$signal" "$xpid"
    local begun=$EPOCHREALTIME rc hung why=""
    # No "Killed" line for the server, whose end the shell may report meanwhile.
    xvfb_game_wait "$gpid" 2>/dev/null
    local took=$(( (${EPOCHREALTIME/./} - ${begun/./}) / 1000 ))
    [ "$took" -gt "$slowest" ] && slowest=$took
    # A call into the dead display that never returned: the watchdog ended
    # the game (after keeping its files).
    grep -q "made no progress" "$log" && watched=$((watched + 1))
    { wait "$xpid"; } 2>/dev/null || true
    gpid="" xpid=""
    local size
    size=$(stat -c %s save/tarn_ap.cnf 2>/dev/null || echo none)
    if [ "$rc" -gt 128 ]; then why="ended by signal $((rc - 128)) (9: killed as hung after $XVFB_HANG_SECONDS s)"
    elif [ "$rc" -ne 1 ]; then why="exit code $rc, not 1"
    elif grep -qE "AddressSanitizer|runtime error|XIO: |X Error of failed request" "$log"; then
      why="a crash or Xlib's own handler ended it"
    elif ! grep -qE "^(Ending: |No display could be opened|SDL: |window: |OpenGL ES 3.0 context: )" "$log"; then
      why="the log gives no reason"
    elif [ "$size" != 410 ]; then why="the settings file holds $size bytes, not 410"
    fi
    if [ -n "$why" ]; then
      echo "display_loss (early): start $i, server ended by SIG$signal after $delay ms: $why" >&2
      tail -n 15 "$log" >&2 || true
      bad=1
    fi
  done
  kill -9 "$busy" 2>/dev/null || true
  wait "$busy" 2>/dev/null || true
  busy=""
  [ "$bad" -eq 0 ] && echo "display_loss: early: $starts starts, each ended with exit code 1, its reason" \
    "logged and its settings whole (the slowest $slowest ms after its server ended; $watched of them by the" \
    "watchdog, after a call into the dead display never returned)"
  return "$bad"
}
if wanted early && ! early_starts; then
  failed=1
  cleanup_row
fi
exit "$failed"
