#!/usr/bin/env bash
# Every tool given bad input ends with its exit code for it and a message on
# standard error that names what is wrong: the unknown option (also given
# last), the option whose value is missing or no number, two options that
# disagree, the file or folder that can't be read or written and why (a full
# disk, for which a file-size limit stands in; a refused permission), the
# cause of a failed network session. A long run sent Ctrl-C, SIGTERM or SIGHUP
# stops with its exit code for it and leaves whole lines and whole files.
# Usage: bad_input.sh BATTLE_SIM BATTLE_SWEEP BATTLE_SIM_FRAMES ARC_PACK DEMO_DATA MATCH_SERVER SOURCE_DIR WORK_DIR
set -euo pipefail
sim=$1 sweep=$2 frames=$3 arcpack=$4 demo=$5 server=$6 source=$7 work=$8
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$demo" game >/dev/null
mkdir folder
echo "not a replay, nor an archive" >text.txt
# A build folder without the tests, as scripts/play configures build/release.
mkdir release
printf 'rule touch\n  command = touch $out\nbuild tarn_ap: touch\n' >release/build.ninja
# A port nobody listens on: bound and closed again, so a connect is refused.
refused=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# check EXIT PATTERN PROGRAM [ARGS...]: the program ends with EXIT and its
# standard error matches PATTERN (an extended regular expression).
check() {
  local want=$1 pattern=$2 rc=0
  shift 2
  timeout 120 "$@" >out.txt 2>err.txt </dev/null || rc=$?
  local what="${*##*/}"
  [ "$rc" = "$want" ] || fail "$what: exit $rc, not $want: $(cat err.txt)"
  grep -Eq -- "$pattern" err.txt || fail "$what: '$(cat err.txt)' does not name '$pattern'"
  return 0
}

# A full disk: `check ... "${full[@]}" BLOCKS PROGRAM [ARGS...]` runs the
# program with every file it writes capped at BLOCKS KiB and SIGXFSZ ignored,
# so a write past the cap fails with "File too large", as one on a full disk
# fails with "No space left on device".
full=(bash -c 'trap "" XFSZ; ulimit -f "$0"; exec "$@"')
# A refused permission: `check ... "${nobody[@]}" PROGRAM [ARGS...]` runs the
# program as the user nobody, whom a file of mode 000 refuses (the tests run
# as root, whom no mode refuses).
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
chmod 755 "$work"

# check_stop EXIT PATTERN SIGNAL READY PROGRAM [ARGS...]: starts the program in
# a process group of its own, waits until its standard output or error
# matches READY (it is under way), sends SIGNAL to the whole group as a
# terminal's Ctrl-C does, and checks that it ends with EXIT, that its
# standard error matches PATTERN and that its standard output ends on a whole
# line. The waits only catch a hang: they are long, and a program that is
# quick ends them at once.
check_stop() {
  local want=$1 pattern=$2 signal=$3 ready=$4 rc=0 i
  shift 4
  local what="${*##*/} ($signal)"
  setsid "$@" >out.txt 2>err.txt </dev/null &
  local pid=$!
  for ((i = 0; i < 1200; i++)); do
    grep -Eq -- "$ready" out.txt err.txt && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -"$signal" -- -"$pid" 2>/dev/null || fail "$what: ended before $signal: $(cat err.txt)"
  for ((i = 0; i < 600; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$what: still running 30 s after $signal"
    kill -KILL -- -"$pid" 2>/dev/null || true
  fi
  wait "$pid" || rc=$?
  [ "$rc" = "$want" ] || fail "$what: exit $rc, not $want: $(cat err.txt)"
  grep -Eq -- "$pattern" err.txt || fail "$what: '$(cat err.txt)' does not name '$pattern'"
  if [ -s out.txt ] && [ -n "$(tail -c1 out.txt)" ]; then
    fail "$what: standard output ends mid-line: '$(tail -n1 out.txt)'"
  fi
  return 0
}

# battle-sim
check 3 "the network session failed \(error 10\): no connection to the host at 127\.0\.0\.1:$refused: Connection refused" \
  "$sim" --data game --connect "127.0.0.1:$refused"
check 2 "the replay missing\.rep can't be read: No such file or directory" "$sim" --data game --replay missing.rep
check 2 "the replay folder can't be read: a folder, not a file" "$sim" --data game --replay folder
check 2 "text\.txt is not a replay of this game" "$sim" --data game --replay text.txt
check 2 "the game folder missing can't be read: No such file or directory" "$sim" --data missing --seed 1
check 2 "the game folder text\.txt can't be read: not a folder" "$sim" --data text.txt --seed 1
check 2 "side A party file folder can't be read: a folder, not a file" "$sim" --data game --seed 1 --party-a folder
check 2 "side B party file missing\.pts can't be read: No such file or directory" \
  "$sim" --data game --seed 1 --party-b missing.pts
check 2 "unknown argument --frob" "$sim" --data game --seed 1 --frob
check 2 "--seed needs a number" "$sim" --data game --seed x
check 2 "--battles needs a value" "$sim" --data game --seed 1 --battles
# battle-sweep
check 2 "unknown argument --frob" "$sweep" --data game --frob
check 2 "--seed needs a value" "$sweep" --data game --seed
check 2 "--battles needs a number" "$sweep" --data game --battles 0
check 2 "the game folder missing can't be read: No such file or directory" "$sweep" --data missing
check 2 "the folder text\.txt/keep \(--keep\) can't be made: Not a directory" "$sweep" --data game --keep text.txt/keep
# battle-sim-frames, also through battle-sim
check 2 "unknown argument --frob" "$sim" --data game --frames-png frames --frob
check 2 "^battle-sim: --anim needs a skill id 1-1023" "$sim" --anim 1024 --data game --frames-png frames
check 2 "--every needs a number" "$frames" --data game --frames-png frames --every x
check 2 "the folder text\.txt/frames can't be made: Not a directory" "$frames" --data game --frames-png text.txt/frames
# arc-pack
check 1 "missing\.arc can't be read: No such file or directory" "$arcpack" list missing.arc
check 1 "folder can't be read: a folder, not a file" "$arcpack" extract folder out
check 1 "text\.txt is not a readable archive" "$arcpack" list text.txt
check 2 "unknown option --frob" "$arcpack" list text.txt --frob
check 2 "unknown command frob" "$arcpack" frob text.txt
check 2 "list needs ARCHIVE" "$arcpack" list
check 2 "--key needs a value" "$arcpack" list text.txt --key
check 2 "--version needs a number 0-6" "$arcpack" pack folder out.arc --version x
check 1 "cannot write missing/out\.arc: No such file or directory" "$arcpack" pack folder missing/out.arc
# demo-data
check 2 "unknown option --bogus" "$demo" --bogus out
check 2 "FOLDER is required" "$demo"
# match-server
check 2 "unknown argument --frob" "$server" --frob
check 2 "--port needs 0-65535" "$server" --port x
# battle-sim, battle-sim-frames and battle-sweep: a replay or a frame that
# can't be written whole is not left cut and the reason is named; a run
# stopped by a signal ends on a whole line and says how far it got; modes
# that disagree are refused by name.

# A host for one network battle on loopback: its port in $host_port, its
# process in $host_pid. The wait for its first line only catches a hang.
start_sim_host() {
  local i
  rm -f host.out
  timeout 120 "$sim" --data game --host 0 --quiet >host.out 2>host.err </dev/null &
  host_pid=$!
  for ((i = 0; i < 1200; i++)); do
    grep -q '^listening on ' host.out 2>/dev/null && break
    sleep 0.05
  done
  host_port=$(sed -n 's/^listening on //p' host.out)
}
# Every file in the folder is a whole PNG (its last chunk is IEND).
whole_pngs() {
  local png
  for png in "$1"/*; do
    [ -e "$png" ] || continue
    [ "$(tail -c 8 "$png" | head -c 4)" = IEND ] || fail "$png is not a whole PNG"
  done
}

check 2 "the folder text\.txt/rec \(--record\) can't be made: Not a directory" \
  "$sim" --data game --host 0 --record text.txt/rec
start_sim_host
check 4 "the replay rec-full/[0-9_]+\.rep could not be written: File too large" \
  "${full[@]}" 8 "$sim" --data game --connect "127.0.0.1:$host_port" --record rec-full --quiet
wait "$host_pid" || true
[ -z "$(ls rec-full)" ] || fail "battle-sim --record left a cut replay: $(ls -l rec-full)"
check 2 "frame [0-9]+ can't be written to frames-full/frame_[0-9]+\.png: writing failed: File too large" \
  "${full[@]}" 8 "$sim" --data game --frames-png frames-full --max-frames 8
whole_pngs frames-full
: >empty.rep
check 2 "the replay empty\.rep is empty" "$sim" --data game --replay empty.rep
check 2 "--draws needs COUNT 0-100000000" "$sim" --draws 1 100000001 6
check 2 "--replay and --connect can't be used together" "$sim" --data game --replay text.txt --connect 127.0.0.1:1
check 2 "--host and --connect can't be used together" "$sim" --data game --host 0 --connect 127.0.0.1:1
grep -q "^usage: battle-sim " err.txt || fail "battle-sim gives no usage with two modes"
check 2 "--match and --replay can't be used together" "$sim" --data game --match 127.0.0.1:1 --replay text.txt
check 2 "--draws and --data can't be used together" "$sim" --draws 1 2 6 --data game
check 2 "--frames-png and --host can't be used together" "$sim" --data game --frames-png frames --host 0

check_stop 130 "battle-sim: stopped by SIGINT after [0-9]+ of 1000000 battles" INT "^seed " \
  "$sim" --data game --seed 1 --battles 1000000 --quiet
check_stop 130 "battle-sim: stopped by SIGINT after [0-9]+ of 100000000 draws" INT "^[0-9]" \
  "$sim" --draws 1 100000000 6
check_stop 143 "battle-sweep: stopped by SIGTERM after [0-9]+ of 100000000 battles" TERM "^seed " \
  "$sweep" --data game --list --battles 100000000
tail -n 1 out.txt | grep -Eq "^battles [0-9]+ ended [0-9]+ loops [0-9]+$" ||
  fail "battle-sweep stopped without its last line: $(tail -n 1 out.txt)"
check_stop 130 "battle-sim: stopped by SIGINT after [0-9]+ frames, [0-9]+ written" INT "^writing frames into" \
  "$sim" --data game --frames-png frames-int
whole_pngs frames-int
check_stop 129 "battle-sim-frames: stopped by SIGHUP after [0-9]+ frames, [0-9]+ written" HUP "^writing frames into" \
  "$frames" --data game --frames-png frames-hup
whole_pngs frames-hup
check_stop 143 "battle-sim: stopped by SIGTERM while waiting for a peer" TERM "^listening on " \
  "$sim" --data game --host 0

# arc-pack under faults, and the battle tables' reasons.
mkdir arc_src arc_one
echo "first file" >arc_src/a.txt
head -c 200000 /dev/urandom >arc_src/noise.bin
echo "the old one" >arc_one/old.txt
"$arcpack" pack arc_src arc_full.arc
"$arcpack" pack arc_one arc_old.arc
cp arc_old.arc arc_old.orig

# A full disk: the pack leaves the archive it was to replace byte for byte and
# no temporary file; the extract removes the file it cut and names it.
check 1 "cannot write arc_old\.arc: File too large" "${full[@]}" 64 "$arcpack" pack arc_src arc_old.arc --stored
cmp -s arc_old.arc arc_old.orig || fail "arc-pack pack on a full disk changed arc_old.arc"
[ ! -e arc_old.arc.tmp ] || fail "arc-pack pack on a full disk left arc_old.arc.tmp"
check 1 "cannot write arc_out/noise\.bin: File too large \(the cut file is removed; the 1 file extracted before it is whole\)" \
  "${full[@]}" 64 "$arcpack" extract arc_full.arc arc_out
[ ! -e arc_out/noise.bin ] || fail "arc-pack extract on a full disk left the cut arc_out/noise.bin"
cmp -s arc_out/a.txt arc_src/a.txt || fail "arc-pack extract on a full disk: arc_out/a.txt is not whole"

# A refused permission, in the system's words: an archive of mode 000 (also
# as a game folder's archive for battle-sim), a file of the game folder of
# mode 000, a file to pack of mode 000, a folder nobody can write in.
cp arc_old.arc arc_locked.arc
chmod 000 arc_locked.arc
check 1 "arc_locked\.arc can't be read: Permission denied" "${nobody[@]}" "$arcpack" list arc_locked.arc
cp -r game arc_game
chmod 000 arc_game/dat/rv_dat6.arc
check 2 "arc_game/dat/rv_dat6\.arc can't be read: Permission denied" "${nobody[@]}" "$sim" --data arc_game --seed 1 --quiet
chmod 644 arc_game/dat/rv_dat6.arc
"$arcpack" extract arc_game/dat/rv_dat6.arc arc_game/dat/rv_dat6
rm arc_game/dat/rv_dat6.arc
chmod 000 arc_game/dat/rv_dat6/doll/DollData.dbs
check 2 "arc_game/dat/rv_dat6/doll/DollData\.dbs can't be read: Permission denied" \
  "${nobody[@]}" "$sim" --data arc_game --seed 1 --quiet
cp -r arc_one arc_secret
chmod 000 arc_secret/old.txt
check 1 "cannot read arc_secret/old\.txt: Permission denied" "${nobody[@]}" "$arcpack" pack arc_secret arc_secret.arc
mkdir arc_shut
chmod 555 arc_shut
check 1 "cannot write arc_shut/out\.arc: Permission denied" "${nobody[@]}" "$arcpack" pack arc_one arc_shut/out.arc
check 1 "cannot write arc_shut/old\.txt: Permission denied \(no file was extracted before it\)" \
  "${nobody[@]}" "$arcpack" extract arc_old.arc arc_shut

# Options that disagree, or belong to another command, and a version out of range.
check 2 "^arc-pack: --no-key and --key disagree$" "$arcpack" list arc_old.arc --no-key --key text
check 2 "^arc-pack: --open-key and --no-key disagree$" "$arcpack" pack arc_one arc_new.arc --open-key --no-key
check 2 "^arc-pack: --stored belongs to pack, not list$" "$arcpack" list --stored arc_old.arc
check 2 "^arc-pack: --open-key belongs to pack, not extract$" "$arcpack" extract arc_old.arc arc_new --open-key
check 2 "^arc-pack: --version needs a number 0-6$" "$arcpack" pack arc_one arc_new.arc --version 7
grep -q "^usage: arc-pack" err.txt || fail "arc-pack pack --version 7 printed no usage"

# match-server: numbers are decimal ("0$free" is port $free, not an octal
# one), an option's missing value is named, and a stop by signal is logged.
free=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
check_stop 130 "stopped by SIGINT; 0 connections closed" INT "listening on" "$server" --port "0$free"
grep -qx "listening on $free" out.txt || fail "match-server --port 0$free: '$(cat out.txt)', not 'listening on $free'"
check_stop 129 "stopped by SIGHUP" HUP "listening on" "$server" --port 0 --port 0
check 2 "--key needs a value" "$server" --port 0 --key
# demo-data
check 2 "FOLDER can't be empty" "$demo" ""
mkdir closed
check 1 "cannot make the folder closed/.*: Permission denied" "${nobody[@]}" "$demo" closed
# A full disk: the file being written when the cap is reached is not left
# cut short at the cap, nor its temporary file.
check 1 "cannot write capped/.*: File too large" "${full[@]}" 64 "$demo" capped
left=$(find capped -size 65536c -o -name '*.tmp')
[ -z "$left" ] || fail "demo-data under a file-size limit left $left"
# Ctrl-C once it is under way: it stops between two files, with no
# temporary file and no manifest (the mark of a whole demo).
setsid "$demo" stopped >out.txt 2>err.txt </dev/null &
pid=$! rc=0
for ((i = 0; i < 1200; i++)); do [ -e stopped/dat ] && break; sleep 0.05; done
kill -INT -- -"$pid" 2>/dev/null || true
wait "$pid" || rc=$?
[ "$rc" = 130 ] && grep -q "stopped by SIGINT" err.txt || fail "demo-data (INT): exit $rc: $(cat err.txt)"
left=$(find stopped -name '*.tmp' -o -name manifest.txt)
[ -z "$left" ] || fail "demo-data stopped by SIGINT left $left"
# scripts/play names a folder it can't enter before it installs or builds
# anything: here its install and build steps only leave a mark.
mkdir -p play/scripts
cp "$source/scripts/play" play/scripts/
for step in install-deps build; do printf '#!/bin/sh\ntouch "$0.ran"\n' >play/scripts/$step; done
chmod +x play/scripts/*
check 2 "the game folder missing can't be read: No such file or directory" play/scripts/play missing
check 2 "the game folder text\.txt can't be read: Not a directory" play/scripts/play text.txt
ran=$(ls play/scripts/*.ran 2>/dev/null || true)
[ -z "$ran" ] || fail "scripts/play ran $ran before it checked its folder"

# scripts/demo-screenshots on a build without the tests
check 1 "release is configured without the tests .*cmake -S .* -DGAME_TESTS=ON" \
  "$source/scripts/demo-screenshots" release

[ "$failures" = 0 ] || exit 1
echo "every bad input is refused by name"
