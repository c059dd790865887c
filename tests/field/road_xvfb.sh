#!/usr/bin/env bash
# Under a virtual X display, with key presses: the first start's options
# screen (left at once), the opening (skipped), New game, the opening event
# in Birchwood Village (the sex chooser, its question and the welcome), a
# talk with the villager west of the start, the path east to the warp onto
# Mistral Road and back, and the tall grass west of the path walked until a
# wild doll appears and the battle scene shows. Pictures of the window are
# taken along the way (x11-grab: the game's own screenshot key is read only
# on drawn frames, and a slow build skips many) and read by road_probe.py,
# which finds the player's cell from the map's ground. The battle's picture
# must differ from the field's, and none may be blank. The pictures stay in
# BUILD_DIR/tests/test-output/road_xvfb/.
#   tests/field/road_xvfb.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/xvfb_game.sh"

inside() {
  local folder=$1 game=$2 keys=$3 closer=$4 grab=$5 probe=$6 shots=$7
  cd "$folder"
  "$game" &
  local pid=$!
  mkdir -p "$shots"
  rm -f "$shots"/*.png
  local pic="$folder/window.ppm"
  # Keys are held for a few frames of a slow (sanitizer) build, and released
  # before a walking step (16 frames) ends at full speed.
  press() { "$keys" --pid "$pid" --timeout 60 --hold 250 "$@"; }
  hold() { "$keys" --pid "$pid" --timeout 60 --hold "$1" "$2"; }
  look() { "$grab" --pid "$pid" --timeout 60 "$pic"; }
  screen() { look && python3 "$probe" screen "$pic"; }
  keep() { python3 "$probe" png "$pic" "$shots/$1.png" && cp "$pic" "$folder/$1.ppm"; }
  fail() { echo "road_xvfb: $*" >&2; return 1; }
  # The player's cell "X Y" once two looks a moment apart agree (no step
  # under way) and nothing covers the field; fails after ~10 s.
  where() {
    local last="" now
    for _ in $(seq 20); do
      now=$(look && python3 "$probe" where "$pic" || true)
      [ -n "$now" ] && [ "$now" = "$last" ] && { echo "$now"; return 0; }
      last=$now
      sleep 0.4
    done
    return 1
  }
  # Walks to the cell (X, Y) of the village, columns first: long holds while
  # far, single steps near, each checked against the picture.
  walk_to() {
    local tx=$1 ty=$2 x="" y="" key n at
    for _ in $(seq 40); do
      at=$(where) || fail "the field stayed covered on the way to ($tx, $ty)" || return 1
      read -r x y <<<"$at"
      if [ "$x" -ne "$tx" ]; then
        n=$((x > tx ? x - tx : tx - x)); [ "$x" -gt "$tx" ] && key=Left || key=Right
      elif [ "$y" -ne "$ty" ]; then
        n=$((y > ty ? y - ty : ty - y)); [ "$y" -gt "$ty" ] && key=Up || key=Down
      else
        return 0
      fi
      if [ "$n" -gt 2 ]; then hold $((250 * (n - 1))) "$key"; else press "$key"; fi
    done
    fail "the player never reached ($tx, $ty); last at ($x, $y)"
  }
  # Waits (up to $2 looks, ~0.5 s apart) for screen $1, pressing $3 between
  # looks when given.
  await_screen() {
    local want=$1 tries=$2 key=${3:-} s=""
    for _ in $(seq "$tries"); do
      s=$(screen) || return 1
      [ "$s" = "$want" ] && return 0
      if [ -n "$key" ]; then press "$key"; else sleep 0.5; fi
    done
    fail "the $want screen never showed (last: $s)"
  }
  # Presses $1 until the field shows with nothing over it, twice in a row.
  until_field_free() {
    local key=$1 free=0
    for _ in $(seq 40); do
      if look && python3 "$probe" where "$pic" >/dev/null; then
        free=$((free + 1))
        [ "$free" -ge 2 ] && return 0
        sleep 0.5
      else
        free=0
        press "$key"
      fi
    done
    fail "the field stayed covered after pressing $key"
  }

  road() {
    # First start: the options screen, left at once (Up reaches Leave).
    await_screen options 240 || return 1
    press Up z
    # The opening plays, then the title, where Z chooses New game.
    await_screen title 240 || return 1
    local s=""
    for _ in $(seq 60); do
      s=$(screen) || return 1
      [ "$s" = village ] && break
      if [ "$s" = title ]; then press z; else sleep 0.5; fi
    done
    [ "$s" = village ] || fail "New game never opened the village (last: $s)" || return 1

    # The opening event: Z through the sex chooser, its question and the
    # welcome, until the field is free. The player starts on (12, 12).
    until_field_free z || return 1
    keep field
    local at
    at=$(where) || return 1
    [ "$at" = "12 12" ] || fail "the new game starts at ($at), not (12, 12)" || return 1

    # A talk with the villager west of the start: Left turns towards him,
    # Z opens the talk (the field is covered), X turns its page.
    press Left z
    local talk=0
    for _ in $(seq 10); do
      look || return 1
      python3 "$probe" where "$pic" >/dev/null || { talk=1; break; }
      sleep 0.3
    done
    [ "$talk" -eq 1 ] || fail "Z before the villager opened no talk" || return 1
    keep talk
    until_field_free x || return 1

    # Up to the path and east along it to the warp onto Mistral Road.
    walk_to 12 10 || return 1
    for _ in $(seq 60); do
      s=$(screen) || return 1
      [ "$s" = road ] && break
      if [ "$s" = village ] && at=$(where); then
        [ "${at#* }" = 10 ] || fail "off the path at ($at)" || return 1
        press Right
      else
        sleep 0.5  # the screen closes and opens again
      fi
    done
    [ "$s" = road ] || fail "Mistral Road never showed (last: $s)" || return 1
    keep road
    # West again: Left turns, then steps onto the warp back.
    at=""
    for _ in $(seq 30); do
      s=$(screen) || return 1
      [ "$s" = village ] && at=$(where) && break
      if [ "$s" = road ]; then press Left; else sleep 0.5; fi
    done
    [ "$at" = "22 10" ] || fail "back in the village at ($at), not (22, 10)" || return 1
    keep back

    # West to the tall grass and down and up through it until a wild doll
    # appears: the village leaves the screen.
    walk_to 4 10 || return 1
    local key=Down
    for _ in $(seq 12); do
      hold 4000 "$key"
      [ "$(screen)" = village ] || break
      [ "$key" = Down ] && key=Up || key=Down
    done
    # The screen darkens in bands, then the battle scene loads and shows:
    # wait for a picture unlike the field that stays shown.
    local battle=0
    for _ in $(seq 60); do
      sleep 1
      look || return 1
      if [ "$(python3 "$probe" screen "$pic")" = other ] && python3 "$probe" shown "$pic" &&
         python3 "$probe" differ "$pic" "$folder/field.ppm"; then
        battle=1
        break
      fi
    done
    [ "$battle" -eq 1 ] || fail "no battle scene after the grass" || return 1
    keep battle
    for name in field talk road back battle; do
      python3 "$probe" shown "$folder/$name.ppm" || fail "the $name picture is blank or not 960 x 720" || return 1
    done
  }

  local failed=0
  # On a failure the last picture taken stays for a look.
  road || { failed=1; [ -e "$pic" ] && keep last; }
  "$closer" --pid "$pid" --timeout 10 || true
  local ended=0
  xvfb_game_await_exit road_xvfb "$pid" || ended=$?
  [ "$ended" -eq 0 ] || failed=1
  [ "$failed" -eq 0 ] && echo "road_xvfb: new game, opening event, talk, warp and back, grass and battle checked"
  return "$failed"
}

if [ "${1:-}" = "--inside" ]; then
  shift
  inside "$@"
  exit
fi

xvfb_game_prepare road_xvfb "${1:-}" tools/x11-keys/x11-keys tools/x11-close/x11-close-window \
  tools/x11-grab/x11-grab tools/demo-data/demo-data
export SDL_AUDIODRIVER=dummy
xvfb_game_run "$0" "$work/game" "$game" "$build/tools/x11-keys/x11-keys" "$build/tools/x11-close/x11-close-window" \
  "$build/tools/x11-grab/x11-grab" "$here/road_probe.py" "$build/tests/test-output/road_xvfb"
