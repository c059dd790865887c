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

# The rows of each tool while they are written apart.
for rows in "$source"/tests/tools/bad_input_*.rows; do
  if [ -e "$rows" ]; then . "$rows"; fi
done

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
# scripts/demo-screenshots on a build without the tests
check 1 "release is configured without the tests .*cmake -S .* -DGAME_TESTS=ON" \
  "$source/scripts/demo-screenshots" release

[ "$failures" = 0 ] || exit 1
echo "every bad input is refused by name"
