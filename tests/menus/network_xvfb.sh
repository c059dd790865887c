#!/usr/bin/env bash
# Under a virtual X display: two copies of the game, each in its own demo-data
# folder and runtime folder, reach a network battle with each other through
# the direct-connection pages, driven by key presses alone. Each one leaves
# the first-start options screen, starts a new game, talks to the courier
# east of the start (who lends a network-ready party, taken from his list,
# and opens the network menu) and turns "Save replays." on in the network settings; copy A first
# takes a port whose keys all came between two of its frames (typed while it
# was held still), then types a free loopback port and hosts, copy B types
# 127.0.0.1:PORT on the address page and connects. Both pick three puppets
# and confirm. The copies run with their developer trace on (TARN_TRACE=1):
# each key waits for the trace line of the state before it (scenes, the
# field, the talk window, the menu's page, cursors, typed text and the pick).
# Expected: each copy records a replay that holds the two picked parties
# (written as the battle starts), both switch to the battle scene and show
# a picture, and both end with exit code 0 when their windows are closed.
# The pictures and traces of both copies are kept in
# BUILD_DIR/tests/test-output/network_xvfb/.
#   tests/menus/network_xvfb.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/xvfb_game.sh"

# listening PORT / connected PORT: a loopback socket on PORT in that state.
tcp_state() {
  local hex
  hex=$(printf ':%04X ' "$2")
  awk -v p="$hex" -v s="$1" 'NR > 1 && index($2 " ", p) && $4 == s { f = 1 } END { exit !f }' /proc/net/tcp
}
listening() { tcp_state 0A "$1"; }
connected() { tcp_state 01 "$1"; }

# await TRIES COMMAND...: runs COMMAND every 0.2 s until it succeeds.
await() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

inside() {
  local work=$1 game=$2 keys=$3 closer=$4 grab=$5 probe=$6 port=$7 shots=$8
  local failed=0
  mkdir -p "$shots"
  rm -f "$shots"/*
  declare -A pids
  local who
  for who in a b; do
    cp -r "$work/game" "$work/$who"
    mkdir -p "$work/run-$who"
    # A runtime folder each: the single-instance lock is per folder.
    (cd "$work/$who" && XDG_RUNTIME_DIR="$work/run-$who" TARN_TRACE=1 exec "$game" 2>"$work/$who.log") &
    pids[$who]=$!
  done
  fail() { echo "network_xvfb: $*" >&2; return 1; }
  # Keys are held for a few frames of a slow (sanitizer) build, but shorter
  # than the frames after which a held key repeats.
  tap() { local w=$1; shift; "$keys" --pid "${pids[$w]}" --timeout "$XVFB_HANG_SECONDS" --hold 150 "$@"; }
  mark() { trace_mark "$work/$1.log"; }
  # until_line W START TRIES SECONDS PATTERN KEY...: until a trace line of
  # copy W after line START matches PATTERN, presses the keys and waits up
  # to SECONDS for it, at most TRIES times (press_until for copy W).
  until_line() {
    local w=$1 start=$2 tries=$3 seconds=$4 pattern=$5
    shift 5
    for _ in $(seq "$tries"); do
      trace_await "$work/$w.log" "$start" 0 "$pattern" >/dev/null && return 0
      tap "$w" "$@" || return 1
      trace_await "$work/$w.log" "$start" "$seconds" "$pattern" >/dev/null && return 0
    done
    return 1
  }
  # net_to W KEY PATTERN: presses KEY one at a time, each time waiting for
  # the menu's next line, until its last line matches PATTERN (cursor moves,
  # erasing).
  net_to() { key_to "$1" net "$2" "$3"; }
  # key_to W KIND KEY PATTERN: the same for the lines of KIND (net, options).
  key_to() {
    local w=$1 kind=$2 key=$3 pattern=$4 start
    for _ in $(seq 40); do
      [[ "$(trace_last "$work/$w.log" "$kind ")" =~ $pattern ]] && return 0
      start=$(mark "$w")
      tap "$w" "$key" || return 1
      trace_await "$work/$w.log" "$start" 30 "$kind " >/dev/null || true
    done
    fail "copy $w: $key never led to '$pattern' (last: $(trace_last "$work/$w.log" "$kind "))"
  }
  # field_free W: presses Z until copy W's field is free.
  field_free() { confirm_until_free "$work/$1.log" tap "$1"; }
  # From the start to the network menu: leaves the options screen (Up to
  # Leave, Z), Z through the opening, the title's New game and the opening
  # event, then Right to face the courier, Z to talk and say yes, and his
  # loan taken.
  to_menu() {
    local w=$1 log="$work/$1.log" start
    # The message speed (row 2) goes to Fast (Right), then Leave (Up from
    # the top row).
    trace_await "$log" 0 "$XVFB_HANG_SECONDS" "options phase 3" >/dev/null || fail "copy $w: the options screen never showed" || return 1
    key_to "$w" options Down "row 2$" || return 1
    start=$(mark "$w")
    tap "$w" Right || return 1
    key_to "$w" options Up "row 8$" || return 1
    until_line "$w" 0 30 10 "scene (5|6)" z || fail "copy $w: the options screen was never left" || return 1
    until_line "$w" 0 60 5 "scene 8" z || fail "copy $w: New game never opened the field" || return 1
    field_free "$w" || fail "copy $w: the opening event never ended" || return 1
    start=$(mark "$w")
    until_line "$w" "$start" 5 30 "field map 23 cell 12 12 facing 3 free" Right ||
      fail "copy $w: Right never turned to the courier" || return 1
    # His loan is the middle row of a list that opens on the row keeping
    # the player's doll: Z to the list, Down to the loan, Z to take it.
    start=$(mark "$w")
    until_line "$w" "$start" 100 3 "talk state 5 mode 3" z || fail "copy $w: the courier never offered his loan" || return 1
    tap "$w" Down || return 1
    start=$(mark "$w")
    until_line "$w" "$start" 100 3 "scene 22" z || fail "copy $w: the courier never opened the network menu" || return 1
    trace_await "$log" "$start" "$XVFB_HANG_SECONDS" "net state 2 page 0 " >/dev/null || fail "copy $w: the network menu never showed" || return 1
  }
  # The settings page (item 7), "Save replays." (row 7) on, back to the main
  # page with the cursor on ITEM.
  replays_on() {
    local w=$1 item=$2 start
    net_to "$w" Down "page 0 cursor 7 return 0 " || return 1
    start=$(mark "$w")
    until_line "$w" "$start" 5 30 "net state 2 page 6 " z || fail "copy $w: no settings page" || return 1
    if [ "$w" = a ]; then
      # The port (row 5): erased and typed, Enter.
      net_to "$w" Down "page 6 .* row 5 " || return 1
      burst_port "$w" 4321 || return 1
      start=$(mark "$w")
      until_line "$w" "$start" 5 30 "net state 2 page 5 " z || fail "copy A: no port page" || return 1
      type_text "$w" "$port" || return 1
      start=$(mark "$w")
      until_line "$w" "$start" 5 30 "net state 2 page 6 .* port $port " Return ||
        fail "copy A: the port was not taken" || return 1
    fi
    net_to "$w" Down "page 6 .* row 7 " || return 1
    start=$(mark "$w")
    until_line "$w" "$start" 5 30 "net .*page 6 .* replays 1 " Right || fail "copy $w: Save replays stayed off" || return 1
    start=$(mark "$w")
    until_line "$w" "$start" 5 30 "net state 2 page 0 " x || fail "copy $w: the settings page was never left" || return 1
    if [ "$item" -lt 7 ]; then net_to "$w" Up "page 0 cursor $item return 0 "; else net_to "$w" Down "page 0 cursor $item return 0 "; fi
  }
  # type_text W TEXT: erases the open text field and types TEXT into it
  # until the field holds exactly TEXT.
  type_text() {
    local w=$1 text=$2 names
    names=$(echo "$text" | sed 's/./& /g; s/\./period/g; s/:/colon/g')
    for _ in $(seq 3); do
      net_to "$w" BackSpace "text ''$" || return 1
      # shellcheck disable=SC2086
      tap "$w" $names || return 1
      local until=$((SECONDS + 60))
      while [ "$SECONDS" -lt "$until" ]; do
        [[ "$(trace_last "$work/$w.log" "net ")" =~ "text '$text'"$ ]] && return 0
        sleep 0.1
      done
    done
    fail "copy $w: the field never held '$text' (last: $(trace_last "$work/$w.log" "net "))"
  }
  # burst_port W PORT: with copy W held still (SIGSTOP), taps Z on the port
  # row of the settings page, BackSpace five times (the old port), PORT and
  # Return, then lets it go on: keys far quicker than its frames, all of them
  # between two frames, the field opening in the first. The port is taken.
  burst_port() {
    local w=$1 port=$2 names start rc=0
    names=$(echo "$port" | sed 's/./& /g')
    start=$(mark "$w")
    kill -STOP "${pids[$w]}"
    # shellcheck disable=SC2086
    "$keys" --pid "${pids[$w]}" --timeout 60 --hold 20 z BackSpace BackSpace BackSpace BackSpace BackSpace \
      $names Return || rc=1
    kill -CONT "${pids[$w]}"
    [ "$rc" -eq 0 ] || return 1
    trace_await "$work/$w.log" "$start" 60 "net state 2 page 6 .* port $port " >/dev/null ||
      fail "copy $w: keys typed between two frames were lost (last: $(trace_last "$work/$w.log" "net "))"
  }
  # The pick: slots 0, 1 and 3 (each Z checked before the next key: a
  # second Z on a slot takes it back), then OK.
  pick() {
    local w=$1 start
    trace_await "$work/$w.log" 0 "$XVFB_HANG_SECONDS" "net state 4 .* pick 0 0 0 0 " >/dev/null || fail "copy $w: no party pick" || return 1
    start=$(mark "$w")
    until_line "$w" "$start" 5 30 "net .* pick 0 0 1 0 " z || fail "copy $w: slot 0 was not picked" || return 1
    net_to "$w" Right "pick 0 1 1 0 " || return 1
    start=$(mark "$w")
    until_line "$w" "$start" 5 30 "net .* pick 0 1 2 0 " z || fail "copy $w: slot 1 was not picked" || return 1
    net_to "$w" Down "pick 0 3 2 0 " || return 1
    start=$(mark "$w")
    until_line "$w" "$start" 5 30 "net .* pick 0 3 3 1 " z || fail "copy $w: slot 3 was not picked" || return 1
    start=$(mark "$w")
    until_line "$w" "$start" 5 30 "net .* pick [1-9] |scene 20" z || fail "copy $w: OK was not taken" || return 1
  }

  # One copy after the other: the key tool gives its window the focus.
  if to_menu a && to_menu b; then
    # Copy A: the port and replays in the settings, then hosting (item 5).
    if replays_on a 5; then
      local start
      start=$(mark a)
      until_line a "$start" 5 30 "net state 3 " z || fail "copy A: hosting never started" || failed=1
      if [ "$failed" -eq 0 ] && ! await $((XVFB_HANG_SECONDS * 5)) listening "$port"; then
        fail "copy A never listened on port $port" || failed=1
      fi
    else
      failed=1
    fi
  else
    failed=1
  fi
  if [ "$failed" -eq 0 ]; then
    # Copy B: replays, then the direct connection (item 6) to the typed
    # address, confirmed with Yes.
    if replays_on b 6; then
      start=$(mark b)
      until_line b "$start" 5 30 "net state 2 page 2 " z || fail "copy B: no address page" || failed=1
      [ "$failed" -eq 0 ] && { type_text b "127.0.0.1:$port" || failed=1; }
      if [ "$failed" -eq 0 ]; then
        start=$(mark b)
        until_line b "$start" 5 30 "net state 2 page 3 " Return || fail "copy B: the address was not taken" || failed=1
      fi
      if [ "$failed" -eq 0 ]; then
        start=$(mark b)
        until_line b "$start" 5 30 "net state 3 |net state 4 " z || fail "copy B: connecting never started" || failed=1
      fi
      if [ "$failed" -eq 0 ] && ! await $((XVFB_HANG_SECONDS * 5)) connected "$port"; then
        fail "copy B never connected to port $port" || failed=1
      fi
    else
      failed=1
    fi
  fi
  if [ "$failed" -eq 0 ]; then
    for who in a b; do
      pick "$who" || failed=1
    done
  fi
  if [ "$failed" -eq 0 ]; then
    # The battle starts: each copy's replay holds both picked parties, and
    # the battle scene shows.
    replay_ready() { local f; f=$(ls "$work/$1"/save/replay/*.rep 2>/dev/null | head -n 1) && [ "$(stat -c %s "$f")" -ge 1992 ]; }
    for who in a b; do
      if ! trace_await "$work/$who.log" 0 "$XVFB_HANG_SECONDS" "scene 20" >/dev/null; then
        fail "copy $who never switched to the battle scene" || failed=1
      elif ! await $((XVFB_HANG_SECONDS * 5)) replay_ready "$who"; then
        fail "copy $who recorded no replay of a started battle" || failed=1
      fi
    done
  fi
  for who in a b; do
    local shown=0
    # x11-grab raises the window: its first picture may still show the
    # other copy's window or nothing until the game draws again.
    local until=$((SECONDS + XVFB_HANG_SECONDS))
    while [ "$SECONDS" -lt "$until" ]; do
      "$grab" --pid "${pids[$who]}" --timeout 60 "$work/$who.ppm" || break
      if python3 "$probe" shown "$work/$who.ppm" 2>/dev/null; then shown=1; break; fi
      sleep 0.5
    done
    [ -e "$work/$who.ppm" ] && python3 "$probe" png "$work/$who.ppm" "$shots/$who.png"
    if [ "$failed" -eq 0 ] && [ "$shown" -ne 1 ]; then
      fail "copy $who shows a blank window in the battle" || failed=1
    fi
  done
  for who in a b; do
    "$closer" --pid "${pids[$who]}" --timeout 60 || true
  done
  for who in a b; do
    xvfb_game_await_exit "network_xvfb (copy $who)" "${pids[$who]}" || failed=1
    cp "$work/$who.log" "$shots/$who.log" 2>/dev/null || true
  done
  if [ "$failed" -ne 0 ]; then
    for who in a b; do
      echo "--- copy $who:" >&2
      tail -n 20 "$work/$who.log" >&2 || true
    done
    return 1
  fi
  echo "network_xvfb: both copies reached the network battle"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  trap xvfb_game_end_jobs EXIT
  inside "$@"
  exit
fi

xvfb_game_prepare network_xvfb "${1:-}" tools/x11-keys/x11-keys tools/x11-close/x11-close-window \
  tools/x11-grab/x11-grab tools/demo-data/demo-data
# A free loopback port, chosen now.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export SDL_AUDIODRIVER=dummy
xvfb_game_run "$0" "$work" "$game" "$build/tools/x11-keys/x11-keys" "$build/tools/x11-close/x11-close-window" \
  "$build/tools/x11-grab/x11-grab" "$here/../support/window_picture.py" "$port" "$build/tests/test-output/network_xvfb"
