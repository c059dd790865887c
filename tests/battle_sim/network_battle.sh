#!/usr/bin/env bash
# Two battle-sim processes play a network battle on loopback, first directly
# (one hosts, one connects), then paired by match-server. Both must play to
# the end and print the same per-turn lines (the hashes as the host sees the
# battle); the replay each one records must play back to the same lines.
# Through a relay that spoils one byte, the side that gets the bad packet and
# the side whose peer then closes the connection each say which it was.
# Ports are picked by the programs (port 0), so parallel runs never collide;
# nothing waits on a clock: reads of a program's first line have time limits,
# and every program runs under a time limit.
# Usage: network_battle.sh BATTLE_SIM MATCH_SERVER DEMO_DATA WORK_DIR
set -euo pipefail
sim=$1 server=$2 demo=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$demo" game >/dev/null

fail() {
  echo "FAIL: $*" >&2
  for f in *.err; do [ -s "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }; done
  exit 1
}
# At the end every program still running (the server, a reader, a program
# left by a failed step) is ended and waited for: none outlives the test.
cleanup() {
  local pids
  pids=$(jobs -p)
  # shellcheck disable=SC2086
  [ -z "$pids" ] || kill $pids 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

# Starts a program whose first line is "listening on PORT" in the background:
# sets port and pid; the rest of its output goes to NAME.out.
start_listener() {
  local name=$1 line fd
  shift
  mkfifo "$name.fifo"
  timeout 300 "$@" >"$name.fifo" 2>"$name.err" &
  pid=$!
  exec {fd}<"$name.fifo"
  read -r -t 60 -u "$fd" line || fail "$name printed no port"
  [[ $line =~ ^listening\ on\ ([0-9]+)$ ]] || fail "$name's first line: $line"
  port=${BASH_REMATCH[1]}
  cat <&"$fd" >"$name.out" &
}

turns() { grep '^turn ' "$1" || true; }

# Both outputs have the same non-empty per-turn lines; each one's replay plays
# back to them.
check_pair() {
  local a=$1 b=$2
  [ -n "$(turns "$a.out")" ] || fail "$a printed no turns"
  grep -q '^result ' "$a.out" || fail "$a did not end its battle"
  grep -q '^result ' "$b.out" || fail "$b did not end its battle"
  diff <(turns "$a.out") <(turns "$b.out") >"$a-$b.diff" || fail "$a and $b disagree (see $a-$b.diff)"
  for side in "$a" "$b"; do
    local files=(rec-"$side"/*.rep)
    [ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || fail "$side wrote no single replay"
    timeout 300 "$sim" --data game --replay "${files[0]}" >"$side-replay.out" 2>"$side-replay.err" ||
      fail "the replay of $side ended with $?"
    diff <(turns "$a.out") <(turns "$side-replay.out") >"$side-replay.diff" ||
      fail "the replay of $side plays another battle (see $side-replay.diff)"
  done
}

# Directly: the host listens, the other connects.
start_listener host "$sim" --data game --host 0 --record rec-host
host_pid=$pid
timeout 300 "$sim" --data game --connect "127.0.0.1:$port" --ai-a 2 --record rec-guest >guest.out 2>guest.err ||
  fail "the connecting battle-sim ended with $?"
wait "$host_pid" || fail "the hosting battle-sim ended with $?"
wait
check_pair host guest

# The host's replay cut short: played to where it ends, it names no winner.
replays=(rec-host/*.rep)
head -c $(($(stat -c %s "${replays[0]}") * 2 / 3)) "${replays[0]}" >cut.rep
rc=0
timeout 300 "$sim" --data game --replay cut.rep >cut.out 2>cut.err || rc=$?
[ "$rc" -eq 3 ] || fail "the cut replay ended with $rc"
grep -q '^result [0-9]' cut.out && fail "the cut replay named a winner"
grep -q '^result unfinished' cut.out || fail "the cut replay printed no unfinished result"

# Through a relay that inverts the first byte of the connecting side's first
# turn word (after its full and its picked party record, 996 bytes each): the
# host ends on the bad packet, the other side on the connection the host then
# closes; neither names a winner.
start_listener spoilt-host "$sim" --data game --host 0
host_pid=$pid
start_listener relay python3 "$here/spoiling_relay.py" "$port" 1992
rc=0
timeout 300 "$sim" --data game --connect "127.0.0.1:$port" >spoilt-guest.out 2>spoilt-guest.err || rc=$?
[ "$rc" -eq 3 ] || fail "the side behind the spoiling relay ended with $rc"
rc=0
wait "$host_pid" || rc=$?
[ "$rc" -eq 3 ] || fail "the host that got the spoilt turn word ended with $rc"
grep -q "the battle ended early: the peer sent a bad packet: a turn word of another version" spoilt-host.err ||
  fail "the host does not name the bad packet"
grep -q "the battle ended early: the peer closed the connection" spoilt-guest.err ||
  fail "the connecting side does not name the closed connection"
grep -q '^result unfinished (the peer sent a bad packet' spoilt-host.out || fail "the spoilt host names a winner"
grep -q '^result unfinished (the peer closed the connection)' spoilt-guest.out || fail "the spoilt guest names a winner"

# Through the matching server: the first waits, the second is paired with it.
# The key is given in hex and in decimal (0x5eed = 24301).
start_listener server "$server" --port 0 --key 0x5eed
timeout 300 "$sim" --data game --match "127.0.0.1:$port" --key 0x5eed --record rec-first >first.out 2>first.err &
first_pid=$!
timeout 300 "$sim" --data game --match "127.0.0.1:$port" --key 24301 --ai-a 2 --record rec-second \
  >second.out 2>second.err ||
  fail "the second matched battle-sim ended with $?"
wait "$first_pid" || fail "the first matched battle-sim ended with $?"
check_pair first second
grep -q "paired" server.err || fail "match-server logged no pairing"
echo "network battles: direct $(turns host.out | wc -l) turns, matched $(turns first.out | wc -l) turns"
