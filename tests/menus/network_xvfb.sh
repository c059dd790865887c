#!/usr/bin/env bash
# Under a virtual X display: two copies of the game, each in its own demo-data
# folder and runtime folder, reach a network battle with each other through
# the direct-connection pages, driven by key presses alone. Each one leaves
# the first-start options screen, starts a new game, talks to the courier
# east of the start (who lends a network-ready party and opens the network
# menu) and restores the network settings' defaults with "Save replays." on;
# then copy A hosts on a free loopback port typed on the settings page and
# copy B connects to 127.0.0.1:PORT typed on the address page. Both pick
# three puppets and confirm. Expected: each copy records a replay that holds
# the two picked parties (written as the battle starts), both windows then
# show the battle scene, and both copies end with exit code 0 when their
# windows are closed. The last screenshot of each copy is kept in
# BUILD_DIR/tests/test-output/network_xvfb/.
#   tests/menus/network_xvfb.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_game.sh"

# screen_is FILE KIND: whether the screenshot FILE shows KIND: options (the
# options screen's background), menu (the network menu's main page: black,
# with the first two network puppets' icons) or battle (none of these, nor
# the black party pick: the battle scene's picture fills the corner).
screen_is() {
  python3 - "$@" <<'PY' 2>/dev/null
import struct, sys, zlib
path, kind = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
pos, idat = 8, b""
while pos < len(data):
    length, tag = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if tag == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        channels = {2: 3, 6: 4}[colour]
    elif tag == b"IDAT":
        idat += body
    pos += 12 + length
raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
for row in range(241):  # every check looks at the top third
    f, line = raw[row * (stride + 1)], bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        c = prev[i - channels] if i >= channels else 0
        up = prev[i]
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + up) & 255
        elif f == 3: line[i] = (line[i] + (a + up) // 2) & 255
        elif f == 4:
            p = a + up - c
            pa, pb, pc = abs(p - a), abs(p - up), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else up if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
px = lambda x, y: rows[y][x * channels:x * channels + 3]
near = lambda x, y, rgb: all(abs(px(x, y)[i] - v) <= 8 for i, v in enumerate(rgb))
menu = near(20, 20, (0, 0, 0)) and near(240, 200, (127, 191, 89)) and near(330, 200, (194, 132, 118))
if kind == "options":
    ok = near(20, 20, (210, 210, 190))
elif kind == "menu":
    ok = menu
else:
    # The menu and the pick pages are black at the top left; the battle
    # scene draws its background there.
    ok = not menu and not near(20, 20, (210, 210, 190)) and sum(px(20, 20)) > 60
sys.exit(0 if ok else 1)
PY
}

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
  local work=$1 game=$2 keys=$3 closer=$4 port=$5 shots=$6
  local failed=0
  declare -A pids
  local who
  for who in a b; do
    cp -r "$work/game" "$work/$who"
    mkdir -p "$work/run-$who"
    # A runtime folder each: the single-instance lock is per folder.
    (cd "$work/$who" && XDG_RUNTIME_DIR="$work/run-$who" exec "$game" 2>"$work/$who.log") &
    pids[$who]=$!
  done
  # Keys are held for a few frames of a slow (sanitizer) build, but shorter
  # than the frames after which a held direction repeats.
  press() { local w=$1; shift; "$keys" --pid "${pids[$w]}" --timeout 60 --hold 200 "$@"; }
  # The page sequences below are typed blind; a held Up or Down repeats after
  # 16 frames, so the hold stays below that.
  type_blind() { local w=$1; shift; "$keys" --pid "${pids[$w]}" --timeout 60 --hold 200 "$@"; }
  newest() { ls "$work/$1"/save/screenshots/*.png 2>/dev/null | tail -n 1 || true; }
  # Takes a screenshot of copy $1 (P) and answers its path, pressing P up to
  # $2 times (default 10): a press on a frame that is not drawn is lost, and
  # a slow build skips many frames of the field.
  shoot() {
    local w=$1 shot
    rm -f "$work/$w"/save/screenshots/*.png
    for _ in $(seq "${2:-10}"); do
      press "$w" p wait:200 >/dev/null || return 1
      shot=$(newest "$w")
      [ -n "$shot" ] && sleep 0.3 && echo "$shot" && return 0
    done
    return 1
  }
  # From the start to the network menu: leaves the options screen (Up to
  # Leave, Z), then Z through the opening, the title's New game and the new
  # game's talks, and Right and Z to face the courier, talk and say yes.
  to_menu() {
    local w=$1 shot
    for _ in $(seq 60); do
      kill -0 "${pids[$w]}" || return 1
      if shot=$(shoot "$w" 2) && screen_is "$shot" menu; then return 0; fi
      if [ -n "$shot" ] && screen_is "$shot" options; then press "$w" Up z || return 1; continue; fi
      press "$w" Right z z || return 1
    done
    echo "network_xvfb: copy $w never reached the network menu" >&2
    return 1
  }
  # A digit string as key names.
  digits() { echo "$1" | sed 's/./& /g'; }

  # One copy after the other: the key tool gives its window the focus.
  if to_menu a && to_menu b; then
    # Copy A: the settings page (item 7), the defaults (row 10), the port
    # (row 5: erase, type, Enter), "Save replays." (row 7); back to the
    # main page and host (item 5).
    # shellcheck disable=SC2046
    type_blind a Down Down Down Down Down Down Down z \
      Down Down Down Down Down Down Down Down Down Right z \
      Up Up Up Up z BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace $(digits "$port") Return \
      Down Down Right x Up Up z || failed=1
    if [ "$failed" -eq 0 ] && ! await 100 listening "$port"; then
      echo "network_xvfb: copy A never listened on port $port" >&2
      failed=1
    fi
  else
    failed=1
  fi
  if [ "$failed" -eq 0 ]; then
    # Copy B: the defaults, "Save replays.", then the direct connection
    # (item 6) to the typed address, confirmed with Yes.
    # shellcheck disable=SC2046
    type_blind b Down Down Down Down Down Down Down z \
      Down Down Down Down Down Down Down Down Down Right z Up Up Right x Up z \
      $(digits 127.0.0.1 | sed 's/\./period/g') colon $(digits "$port") Return z || failed=1
    if [ "$failed" -eq 0 ] && ! await 100 connected "$port"; then
      echo "network_xvfb: copy B never connected to port $port" >&2
      failed=1
    fi
  fi
  if [ "$failed" -eq 0 ]; then
    # The party pick: slots 0, 1 and 3, then OK.
    for who in a b; do
      type_blind "$who" z Right z Down z z || failed=1
    done
    # The battle starts: each copy's replay holds both picked parties.
    replay_ready() { local f; f=$(ls "$work/$1"/save/replay/*.rep 2>/dev/null | head -n 1) && [ "$(stat -c %s "$f")" -ge 1992 ]; }
    for who in a b; do
      if ! await 150 replay_ready "$who"; then
        echo "network_xvfb: copy $who recorded no replay of a started battle" >&2
        failed=1
      fi
    done
  fi
  mkdir -p "$shots"
  for who in a b; do
    local shot="" shown=0
    if [ "$failed" -eq 0 ]; then
      for _ in $(seq 20); do
        shot=$(shoot "$who") || break
        if screen_is "$shot" battle; then shown=1; break; fi
        sleep 0.5
      done
      if [ "$shown" -ne 1 ]; then
        echo "network_xvfb: copy $who does not show the battle scene" >&2
        failed=1
      fi
    fi
    shot=$(newest "$who")
    [ -z "$shot" ] || cp "$shot" "$shots/$who.png"
  done
  for who in a b; do
    "$closer" --pid "${pids[$who]}" --timeout 10 || true
  done
  for who in a b; do
    xvfb_game_await_exit "network_xvfb (copy $who)" "${pids[$who]}" || failed=1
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
  inside "$@"
  exit
fi

xvfb_game_prepare network_xvfb "${1:-}" tools/x11-keys/x11-keys tools/x11-close/x11-close-window \
  tools/demo-data/demo-data
# A free loopback port, chosen now.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export SDL_AUDIODRIVER=dummy
xvfb_game_run "$0" "$work" "$game" "$build/tools/x11-keys/x11-keys" "$build/tools/x11-close/x11-close-window" \
  "$port" "$build/tests/test-output/network_xvfb"
