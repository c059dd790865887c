# Shared by the checks that run the game under a virtual X display (Xvfb):
# sourced by the *_xvfb.sh scripts, window_close.sh and display_loss.sh.
#
# Timing: these checks run the sanitizer build on a software renderer, on
# whatever machine runs the tests, perhaps on two cores beside a heavy load.
# They check what the game did (the trace's states, exit codes, files), never
# how fast: every wait for the game is bounded only to catch a hang
# (XVFB_HANG_SECONDS, several minutes), and a key is pressed again only when
# the game showed no reaction to it for many seconds, as a second press
# could do something else.

# The bound on any one wait for the game.
XVFB_HANG_SECONDS=${XVFB_HANG_SECONDS:-300}

# xvfb_game_prepare NAME BUILD_DIR [TOOL...]: sets `build` (BUILD_DIR made
# absolute), `game` and `demo`; checks that the game and each TOOL (a path
# under BUILD_DIR) are built; makes a fresh `work` folder, removed at exit,
# whose game folder work/game holds the demo data when its tool is built.
xvfb_game_prepare() {
  local name=$1
  build=$(cd "${2:?usage: $name.sh BUILD_DIR}" && pwd)
  shift 2
  game="$build/tarn_ap"
  demo="$build/tools/demo-data/demo-data"
  local f
  for f in "$game" "${@/#/$build/}"; do
    [ -x "$f" ] || { echo "$name: $f is not built" >&2; exit 1; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  if [ -x "$demo" ]; then "$demo" "$work/game" >/dev/null; else mkdir -p "$work/game"; fi
}

# xvfb_game_run SCRIPT ARG...: runs "SCRIPT --inside ARG..." under a virtual
# display with the game's environment.
xvfb_game_run() {
  # A runtime folder of its own: the game's single-instance lock never meets
  # another test's or a running game's.
  export XDG_RUNTIME_DIR="$work"
  # The real X11 video driver, not the offscreen one the other tests use.
  unset SDL_VIDEODRIVER
  # These check the game's paths, not leaks (the test programs do that): in a
  # sanitizer build the graphics driver is unloaded at exit, and its leftovers
  # can no longer be told apart from the program's own.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  local script=$1
  shift
  xvfb-run -a -s "-screen 0 1280x1024x24" "$script" --inside "$@"
}

# xvfb_game_wait PID: waits for PID (a child of this shell) to end, killing
# it after XVFB_HANG_SECONDS (a hang); sets `rc` to its exit status (137 when
# it was killed) and `hung` to 1 when it was killed, else 0. The wait looks
# every 0.05 s in the foreground: a timer running beside it (a background
# sleep) would outlive it and keep the test's output open.
xvfb_game_wait() {
  local pid=$1 until=$((SECONDS + XVFB_HANG_SECONDS))
  hung=0
  while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$until" ]; do sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
    hung=1
  fi
  rc=0
  wait "$pid" || rc=$?
}

# xvfb_game_await_exit NAME PID: after a close request, waits for the game to
# end (killed after XVFB_HANG_SECONDS: a hang) and prints how long it took.
# Answers 0 when it ended with exit code 0, 1 (with a message) for another
# exit code, 2 (with a message) when it had to be killed.
xvfb_game_await_exit() {
  local name=$1 pid=$2 begun=$EPOCHREALTIME rc hung
  xvfb_game_wait "$pid"
  if [ "$hung" -eq 1 ]; then
    echo "$name: the program had not ended $XVFB_HANG_SECONDS s after the close request" >&2
    return 2
  fi
  echo "$name: ended $(( (${EPOCHREALTIME/./} - ${begun/./}) / 1000 )) ms after the close request"
  if [ "$rc" -ne 0 ]; then
    echo "$name: exit code $rc" >&2
    return 1
  fi
}

# xvfb_game_end_jobs: ends every program this shell started in the background
# that still runs (a step failed, or the script stopped early) and waits for
# it, so that none outlives the test. The scripts run it at exit.
xvfb_game_end_jobs() {
  local pids
  pids=$(jobs -p)
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086
  kill -9 $pids 2>/dev/null || true
  wait 2>/dev/null || true
}

# The game's developer trace (TARN_TRACE=1): lines "trace: ..." on standard
# error at each state change that a script waits for (scene switches, the
# player's map, cell, facing and whether the field is free, the talk window,
# the network menu's pages and cursors). A script sends the game's standard
# error to a file and reads the lines from it.

# trace_mark LOG: the number of lines LOG holds now (a start for trace_await).
trace_mark() { wc -l <"$1" 2>/dev/null || echo 0; }

# trace_await LOG START SECONDS PATTERN: waits (polling every 0.1 s, at most
# SECONDS; 0 looks once) for a trace line after line START of LOG that
# matches the extended regular expression PATTERN (after "trace: "), and
# prints the last such line. Answers 1 when none came.
trace_await() {
  local log=$1 start=$2 seconds=$3 pattern=$4 line i
  local tries=$((seconds * 10))
  for ((i = 0; i <= tries; i++)); do
    line=$(tail -n "+$((start + 1))" "$log" 2>/dev/null | grep -E "^trace: ($pattern)" | tail -n 1 || true)
    [ -n "$line" ] && { echo "${line#trace: }"; return 0; }
    [ "$i" -lt "$tries" ] && sleep 0.1
  done
  return 1
}

# trace_last LOG PREFIX: the last trace line of LOG that starts with PREFIX
# (without "trace: "), or nothing.
trace_last() {
  local line
  line=$(grep -E "^trace: $2" "$1" 2>/dev/null | tail -n 1 || true)
  echo "${line#trace: }"
}

# confirm_key LOG: the key that answers what the game shows now: Return in
# the text input (scene 10, a gift's nickname: the offered name is kept),
# else Z.
confirm_key() {
  if [ "$(trace_last "$1" "scene ")" = "scene 10" ]; then echo Return; else echo z; fi
}

# press_until LOG START TRIES SECONDS PATTERN KEY...: until a trace line after
# line START of LOG matches PATTERN, presses the keys (through the caller's
# own `tap`) and waits up to SECONDS for it, at most TRIES times. Where a
# second press would do something else, SECONDS is long: a slow game is not
# pressed twice.
press_until() {
  local log=$1 start=$2 tries=$3 seconds=$4 pattern=$5
  shift 5
  for _ in $(seq "$tries"); do
    trace_await "$log" "$start" 0 "$pattern" >/dev/null && return 0
    tap "$@" || return 1
    trace_await "$log" "$start" "$seconds" "$pattern" >/dev/null && return 0
  done
  return 1
}

# press_key_until LOG KIND KEY PATTERN: presses KEY one at a time, each time
# waiting for the game's next line of KIND ("options ", "net "), until the
# last such line matches PATTERN (a cursor moved to its row, a field erased).
# A press that brought no line is repeated after 30 s.
press_key_until() {
  local log=$1 kind=$2 key=$3 pattern=$4 start
  for _ in $(seq 40); do
    [[ "$(trace_last "$log" "$kind")" =~ $pattern ]] && return 0
    start=$(trace_mark "$log")
    tap "$key" || return 1
    trace_await "$log" "$start" 30 "$kind" >/dev/null || true
  done
  return 1
}

# confirm_until_free LOG [TAP...]: presses the confirm key (confirm_key)
# through TAP (default: the caller's `tap`) until the field is free: its last
# field line says so and no line followed for half a second (a talk's next
# page, the sex chooser, a question; another press on any of them only goes
# on). Each press waits for the game's next line, at most 2 s (not every
# press brings one). Answers 1 when the field was not free after
# XVFB_HANG_SECONDS.
confirm_until_free() {
  local log=$1 seen=-1 now
  shift
  local tapper=("$@")
  [ "${#tapper[@]}" -gt 0 ] || tapper=(tap)
  local until=$((SECONDS + XVFB_HANG_SECONDS))
  while [ "$SECONDS" -lt "$until" ]; do
    now=$(trace_mark "$log")
    if [[ "$(trace_last "$log" "field ")" =~ free$ ]]; then
      [ "$now" = "$seen" ] && return 0
      seen=$now
      sleep 0.5
    else
      seen=-1
      "${tapper[@]}" "$(confirm_key "$log")" || return 1
      trace_await "$log" "$now" 2 "" >/dev/null || true
    fi
  done
  return 1
}

# Walking the field by the trace. These use the caller's `log` (the game's
# standard error), `tap KEY...` (its key tool) and `fail TEXT`.

# The player as the trace last saw it between steps: sets map, x, y,
# facing and state (free or busy).
player() {
  local line
  line=$(trace_last "$log" "field ")
  read -r _ _ map _ x y _ facing state <<<"$line"
  [ -n "$line" ]
}
# hold_until KEY SECONDS TEST: holds KEY with X (running) until TEST (a
# shell command on the player's last trace line) succeeds, at most SECONDS.
hold_until() {
  local key=$1 seconds=$2 test=$3 ok=1
  tap down:x "down:$key" || return 1
  for _ in $(seq $((seconds * 20))); do
    if player && eval "$test"; then ok=0; break; fi
    sleep 0.05
  done
  tap "up:$key" up:x || return 1
  return "$ok"
}
# settle: waits until the field is free with the player between steps and
# no line came for half a second (a step started before a release ends).
settle() {
  local seen=-1 now
  local until=$((SECONDS + XVFB_HANG_SECONDS))
  while [ "$SECONDS" -lt "$until" ]; do
    now=$(trace_mark "$log")
    if [ "$now" = "$seen" ] && player && [ "$state" = free ]; then return 0; fi
    seen=$now
    sleep 0.5
  done
  fail "the field stayed busy (last: map $map cell $x $y $state)"
}
# walk KEY x|y TARGET: walks along one axis of the village until the
# player's coordinate is TARGET: held while far, then single steps.
walk() {
  local key=$1 axis=$2 target=$3 at
  at() { player; [ "$axis" = x ] && echo "$x" || echo "$y"; }
  if [ $(( $(at) - target )) -gt 1 ] || [ $(( target - $(at) )) -gt 1 ]; then
    hold_until "$key" "$XVFB_HANG_SECONDS" "[ \$(( $axis - $target )) -le 1 ] && [ \$(( $target - $axis )) -le 1 ]" ||
      fail "walking $key never came near $axis = $target (at $x $y)" || return 1
  fi
  settle || return 1
  # A busy machine can hold a key past its release and overshoot: turning
  # back costs a tap of its own, so allow a dozen single steps, and look
  # once more after the last.
  local k start
  for _ in $(seq 12); do
    [ "$(at)" -eq "$target" ] && return 0
    k=$key
    if [ "$axis" = x ]; then [ "$(at)" -gt "$target" ] && k=Left || k=Right
    else [ "$(at)" -gt "$target" ] && k=Up || k=Down; fi
    start=$(trace_mark "$log")
    tap "$k" || return 1
    trace_await "$log" "$start" 30 "field .* free" >/dev/null || true
    settle || return 1
  done
  [ "$(at)" -eq "$target" ] && return 0
  fail "the player never reached $axis = $target (at $x $y)"
}
