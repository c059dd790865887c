#!/usr/bin/env bash
# Under a virtual X display: starts the game in a fresh demo-data folder and
# plays through the first start: the options screen (the message speed is set
# to Fast and the screen left), the opening (skipped), the title, where P is
# pressed twice; then the window is closed. Expects exit code 0, the two
# screenshots rv_tarn_ss000.png and rv_tarn_ss001.png, the settings file
# holding the new message speed, row names on the options screen and a
# visible cursor on the title. The options and title screenshots are kept in
# BUILD_DIR/tests/test-output/title_xvfb/.
#   tests/framework/title_xvfb.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_game.sh"

# png_check FILE MODE ARGS: checks pixels of a PNG (8-bit RGB or RGBA).
#   is X Y R G B: the pixel (x, y) has about that colour.
#   differs X1 Y1 X2 Y2: the two pixels differ clearly.
#   dark X0 Y0 X1 Y1 N: at least N pixels of the box are dark (label text).
png_check() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
path, mode, args = sys.argv[1], sys.argv[2], list(map(int, sys.argv[3:]))
data = open(path, "rb").read()
pos, idat, width, height, channels = 8, b"", 0, 0, 4
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        channels = {2: 3, 6: 4}[colour]
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
last = max(args[1], args[3]) if mode != "is" else args[1]
raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
for row in range(last + 1):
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
if mode == "is":
    x, y, *rgb = args
    ok = all(abs(px(x, y)[i] - v) <= 8 for i, v in enumerate(rgb))
elif mode == "differs":
    x1, y1, x2, y2 = args
    ok = sum(abs(a - b) for a, b in zip(px(x1, y1), px(x2, y2))) > 40
else:
    x0, y0, x1, y1, n = args
    ok = sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(px(x, y)) < 150) >= n
sys.exit(0 if ok else 1)
PY
}

inside() {
  local folder=$1 game=$2 keys=$3 closer=$4
  cd "$folder"
  "$game" &
  local pid=$!
  local failed=0
  local shots=$TITLE_XVFB_SHOTS
  mkdir -p "$shots"
  # Keys are held for a few frames of a slow (sanitizer) build, but shorter
  # than the 32 frames after which a held direction repeats.
  type_keys() { "$keys" --pid "$pid" --timeout 60 --hold 250 "$@"; }
  speed() { od -An -tu1 -j11 -N1 save/tarn_ap.cnf 2>/dev/null | tr -d ' '; }
  # Presses P until screenshot $1 exists (a press on a frame that is not
  # drawn is lost, and a slow build skips many).
  shoot() {
    for _ in $(seq 40); do
      [ -e "save/screenshots/rv_tarn_ss$1.png" ] && return 0
      type_keys p wait:500 || return 1
    done
    [ -e "save/screenshots/rv_tarn_ss$1.png" ]
  }
  # The first start shows the loading screen, then the options screen. Probe
  # with screenshots until one shows the options page's background (a slow or
  # busy machine may take a while), then remove the probes.
  local ready=0
  for _ in $(seq 150); do
    type_keys p wait:500 || break
    local newest
    newest=$(ls save/screenshots/*.png 2>/dev/null | tail -n 1 || true)
    if [ -n "$newest" ] && png_check "$newest" is 20 20 210 210 190; then ready=1; break; fi
    sleep 1
  done
  # The options screen as a newcomer sees it, kept for a look: its rows carry
  # their names (dark text left of the values: music volume, leave).
  if [ "$ready" -eq 1 ]; then
    cp "$newest" "$shots/options.png"
    for box in "96 90 300 128" "96 522 200 560"; do
      if ! png_check "$newest" dark $box 40; then
        echo "title_xvfb: the options screen shows no row name in $box" >&2
        failed=1
      fi
    done
  fi
  rm -f save/screenshots/*.png
  if [ "$ready" -eq 1 ] && type_keys Down Down Right Down Down Down Down Down Down z; then
    # Message speed (row 2) set to Fast, then the leave row (8): the settings
    # are saved and the opening follows.
    for _ in $(seq 100); do [ "$(speed)" = "1" ] && break; sleep 0.1; done
    if [ "$(speed)" != "1" ]; then
      echo "title_xvfb: the settings file holds message speed '$(speed)', not 1" >&2
      failed=1
    fi
    # The opening plays for three seconds, then the title fades in. Probe
    # with screenshots until one shows the title faded in (its black bar above
    # and its background below the menu), then remove the probes.
    local title=0
    for _ in $(seq 150); do
      type_keys p wait:500 || break
      newest=$(ls save/screenshots/*.png 2>/dev/null | tail -n 1 || true)
      if [ -n "$newest" ] && png_check "$newest" is 480 30 0 0 0 && png_check "$newest" is 300 600 20 30 80; then
        title=1
        break
      fi
      sleep 1
    done
    rm -f save/screenshots/*.png
    if [ "$title" -ne 1 ]; then
      echo "title_xvfb: the title never showed" >&2
      failed=1
    fi
    shoot 000 || failed=1
    shoot 001 || failed=1
    # The title: the cursor (on New game, no save yet) shows through the menu
    # cell around its label, unlike the same spot of the Quit row.
    if [ -e save/screenshots/rv_tarn_ss001.png ]; then
      cp save/screenshots/rv_tarn_ss001.png "$shots/title.png"
      if ! png_check save/screenshots/rv_tarn_ss001.png differs 370 390 370 520; then
        echo "title_xvfb: no cursor shows on the title's first row" >&2
        failed=1
      fi
    fi
  else
    echo "title_xvfb: the options screen never showed" >&2
    failed=1
  fi
  "$closer" --pid "$pid" --timeout 10 || true
  local ended=0
  xvfb_game_await_exit title_xvfb "$pid" || ended=$?
  [ "$ended" -ne 2 ] || return 1
  [ "$ended" -eq 0 ] || failed=1
  for n in 000 001; do
    if [ ! -s "save/screenshots/rv_tarn_ss$n.png" ]; then
      echo "title_xvfb: save/screenshots/rv_tarn_ss$n.png was not written" >&2
      failed=1
    fi
  done
  if [ -e save/screenshots/rv_tarn_ss002.png ]; then
    echo "title_xvfb: more screenshots than presses" >&2
    failed=1
  fi
  # The settings file is written again at exit; it keeps Fast (1).
  if [ "$(speed)" != "1" ]; then
    echo "title_xvfb: after exit the settings file holds message speed '$(speed)', not 1" >&2
    failed=1
  fi
  [ "$failed" -eq 0 ] && echo "title_xvfb: options, opening, title and screenshots checked"
  return "$failed"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  inside "$@"
  exit
fi

xvfb_game_prepare title_xvfb "${1:-}" tools/x11-keys/x11-keys tools/x11-close/x11-close-window \
  tools/demo-data/demo-data
keys="$build/tools/x11-keys/x11-keys"
closer="$build/tools/x11-close/x11-close-window"
export SDL_AUDIODRIVER=dummy
# The screenshots of the options screen and the title stay for a look.
export TITLE_XVFB_SHOTS="$build/tests/test-output/title_xvfb"
xvfb_game_run "$0" "$work/game" "$game" "$keys" "$closer"
