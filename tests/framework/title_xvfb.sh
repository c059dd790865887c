#!/usr/bin/env bash
# Under a virtual X display: starts the game in a fresh demo-data folder, with
# its developer trace on (TARN_TRACE=1: each key waits for the trace line of
# the state before it), and plays through the first start: the options screen
# (a screenshot, the message speed set to Fast and the screen left), the
# opening, the title, where P is pressed twice; then the window is closed.
# Expects exit code 0, the two screenshots rv_tarn_ss000.png and
# rv_tarn_ss001.png, the settings file holding the new message speed, row
# names on the options screen and a visible cursor on the title. The options
# and title screenshots (and the trace as title.log) are kept in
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
  local log="$folder/game.log"
  TARN_TRACE=1 "$game" 2>"$log" &
  local pid=$!
  local failed=0
  local shots=$TITLE_XVFB_SHOTS
  mkdir -p "$shots"
  fail() { echo "title_xvfb: $*" >&2; return 1; }
  # Keys are held for a few frames of a slow (sanitizer) build, but shorter
  # than the 32 frames after which a held direction repeats.
  tap() { "$keys" --pid "$pid" --timeout "$XVFB_HANG_SECONDS" --hold 250 "$@"; }
  speed() { od -An -tu1 -j11 -N1 save/tarn_ap.cnf 2>/dev/null | tr -d ' '; }
  # png_whole FILE: FILE is a PNG written to its end chunk.
  png_whole() { [ "$(tail -c 8 "$1" 2>/dev/null | head -c 4)" = IEND ]; }
  # shoot N: presses P and waits for screenshot N, written whole. The game
  # keeps a press until its next drawn frame, so one press takes one
  # picture, however slow the game; P is pressed again only when no picture
  # came for a minute (a second picture would fail the count below).
  shoot() {
    local file="save/screenshots/rv_tarn_ss$1.png" until
    for _ in $(seq 5); do
      tap p || return 1
      until=$((SECONDS + 60))
      while [ "$SECONDS" -lt "$until" ]; do
        png_whole "$file" && return 0
        sleep 0.1
      done
    done
    fail "P never wrote $file"
  }
  # row_to KEY ROW: presses KEY, one at a time, until the options screen's
  # cursor is on ROW.
  row_to() { press_key_until "$log" "options " "$1" " row $2$" || fail "the options cursor never reached row $2"; }

  steps() {
    # The first start shows the loading screen, then the options screen
    # (phase 3 once its rows take keys).
    trace_await "$log" 0 "$XVFB_HANG_SECONDS" "options phase 3" >/dev/null || fail "the options screen never showed" || return 1
    # The options screen as a newcomer sees it, kept for a look: its
    # background, and its rows carry their names (dark text left of the
    # values: music volume, leave).
    shoot 000 || return 1
    cp save/screenshots/rv_tarn_ss000.png "$shots/options.png"
    png_check "$shots/options.png" is 20 20 210 210 190 || fail "the options screen's background does not show" || failed=1
    for box in "96 90 300 128" "96 522 200 560"; do
      png_check "$shots/options.png" dark $box 40 || fail "the options screen shows no row name in $box" || failed=1
    done
    rm -f save/screenshots/*.png
    # Message speed (row 2) set to Fast (1), then the leave row (8): the
    # settings are saved and the opening follows.
    row_to Down 2 || return 1
    press_until "$log" 0 10 30 "options phase 3 speed 1 row 2" Right || fail "Right never set the message speed to Fast" || return 1
    row_to Down 8 || return 1
    local start
    start=$(trace_mark "$log")
    press_until "$log" "$start" 10 30 "scene (5|6)" z || fail "the options screen was never left" || return 1
    # Written as the screen was left, before the next scene was traced.
    [ "$(speed)" = "1" ] || fail "the settings file holds message speed '$(speed)', not 1" || failed=1
    # The opening plays for three seconds, then the title fades in: step 3
    # once it takes keys.
    trace_await "$log" "$start" "$XVFB_HANG_SECONDS" "title step 3 " >/dev/null || fail "the title never showed" || return 1
    shoot 000 || return 1
    shoot 001 || return 1
    # The title faded in (its black bar above and its background below the
    # menu), and the cursor (on New game, no save yet) shows through the
    # menu cell around its label, unlike the same spot of the Quit row.
    cp save/screenshots/rv_tarn_ss001.png "$shots/title.png"
    png_check "$shots/title.png" is 480 30 0 0 0 && png_check "$shots/title.png" is 300 600 20 30 80 ||
      fail "the title picture shows no faded-in title" || failed=1
    png_check "$shots/title.png" differs 370 390 370 520 || fail "no cursor shows on the title's first row" || failed=1
  }
  steps || failed=1

  "$closer" --pid "$pid" --timeout "$XVFB_HANG_SECONDS" || true
  local ended=0
  xvfb_game_await_exit title_xvfb "$pid" || ended=$?
  cp "$log" "$shots/title.log" 2>/dev/null || true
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
  if [ "$failed" -ne 0 ]; then
    echo "--- trace:" >&2
    tail -n 20 "$log" >&2 || true
    return 1
  fi
  echo "title_xvfb: options, opening, title and screenshots checked"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  trap xvfb_game_end_jobs EXIT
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
