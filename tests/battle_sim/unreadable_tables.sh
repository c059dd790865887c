#!/usr/bin/env bash
# battle-sim, battle-sweep and battle-sim-frames refuse a game folder whose
# battle tables they can't read, before the first battle: exit 2, nothing on standard output,
# and standard error names the file that failed (the archive itself when it
# is not a readable archive). Each row spoils one copy of the demo folder.
# A party file of the wrong size is refused the same way by battle-sim and
# battle-sim-frames.
# Usage: unreadable_tables.sh BATTLE_SIM BATTLE_SWEEP BATTLE_SIM_FRAMES DEMO_DATA ARC_PACK WORK_DIR
set -euo pipefail
sim=$1 sweep=$2 frames=$3 demo=$4 arcpack=$5 work=$6
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$demo" good >/dev/null
"$arcpack" extract good/dat/rv_dat6.arc dat6 >/dev/null

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A fresh copy of the demo folder as $1.
copy() { rm -rf "$1" && cp -r good "$1"; }

# Writes byte $3 (two hex digits) at offset $2 of file $1.
poke() { printf "\\x$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# Repacks rv_dat6 of folder $1 from dat6 after running the command in $2 on
# a copy of it.
repack6() {
  rm -rf "$1.dat6" && cp -r dat6 "$1.dat6"
  (cd "$1.dat6" && eval "$2")
  "$arcpack" pack "$1.dat6" "$1/dat/rv_dat6.arc" >/dev/null
}

# The three tools on folder $1: exit 2, no output, standard error matching $2.
expect_refused() {
  local folder=$1 pattern=$2 rc
  for tool in sim sweep frames; do
    rc=0
    case $tool in
      sim) "$sim" --data "$folder" --seed 1 --quiet >"$folder.$tool.out" 2>"$folder.$tool.err" || rc=$? ;;
      sweep) "$sweep" --data "$folder" --battles 1 --list >"$folder.$tool.out" 2>"$folder.$tool.err" || rc=$? ;;
      frames) "$frames" --data "$folder" --frames-png "$folder.png" --max-frames 1 --quiet \
                >"$folder.$tool.out" 2>"$folder.$tool.err" || rc=$? ;;
    esac
    [ "$rc" = 2 ] || fail "$tool on $folder: exit $rc, not 2: $(cat "$folder.$tool.err")"
    [ -s "$folder.$tool.out" ] && fail "$tool on $folder printed: $(head -n 3 "$folder.$tool.out")"
    grep -Eq -- "$pattern" "$folder.$tool.err" || fail "$tool on $folder: '$(cat "$folder.$tool.err")' does not match '$pattern'"
  done
  return 0
}

arc6="[a-z]+/dat/rv_dat6\\.arc is not a readable archive"

copy empty
: >empty/dat/rv_dat6.arc
expect_refused empty "^battle-(sim|sweep|sim-frames): $arc6"

copy cut
size=$(stat -c %s cut/dat/rv_dat6.arc)
truncate -s $((size / 2)) cut/dat/rv_dat6.arc
expect_refused cut "^battle-(sim|sweep|sim-frames): $arc6"

copy short
truncate -s 10 short/dat/rv_dat6.arc
expect_refused short "^battle-(sim|sweep|sim-frames): $arc6"

# The first byte of the magic, and the top byte of the table's offset.
copy magic
poke magic/dat/rv_dat6.arc 0 5a
expect_refused magic "^battle-(sim|sweep|sim-frames): $arc6"
copy table
poke table/dat/rv_dat6.arc 23 7f
expect_refused table "^battle-(sim|sweep|sim-frames): $arc6"

# The other archive the tables come from (the doll names).
copy names
: >names/dat/rv_dat5.arc
expect_refused names "^battle-(sim|sweep|sim-frames): names/dat/rv_dat5\\.arc is not a readable archive"

# A readable archive that lacks a table, or holds a record file cut short.
copy missing
repack6 missing "rm doll/SkillData.sbs"
expect_refused missing "dat.rv_dat6.doll.SkillData\\.sbs in missing/dat/rv_dat6\\.arc can't be read"
copy records
repack6 records "truncate -s 1000 doll/DollData.dbs"
expect_refused records "dat.rv_dat6.doll.DollData\\.dbs in records/dat/rv_dat6\\.arc holds 1000 bytes, not 254464"
copy blank
repack6 blank ": >item/ItemData.csv"
expect_refused blank "dat.rv_dat6.item.ItemData\\.csv in blank/dat/rv_dat6\\.arc is empty"

# A party file cut to half its size, given by name or as the demo party
# inside rv_dat5.arc: the message gives the size found, then the size a
# party has.
"$arcpack" extract good/dat/rv_dat5.arc dat5 >/dev/null
party=$(find dat5 -iname 200.pts)
head -c 447 "$party" >half.pts
expect_party_refused() {
  local tool=$1 pattern=$2 rc=0
  shift 2
  "$@" >party.out 2>party.err || rc=$?
  [ "$rc" = 2 ] || fail "$tool with a cut party: exit $rc, not 2: $(cat party.err)"
  [ -s party.out ] && fail "$tool with a cut party printed: $(head -n 3 party.out)"
  grep -Eq -- "$pattern" party.err || fail "$tool with a cut party: '$(cat party.err)' does not match '$pattern'"
  return 0
}
cut_party="the party file holds 447 bytes, not 894"
expect_party_refused battle-sim "half\.pts: $cut_party" "$sim" --data good --seed 1 --quiet --party-a half.pts
expect_party_refused battle-sim-frames "half\.pts: $cut_party" \
  "$frames" --data good --frames-png party.png --max-frames 1 --quiet --party-a half.pts
copy cutparty
rm -rf cutparty.dat5 && cp -r dat5 cutparty.dat5
cp half.pts "cutparty.dat5/${party#dat5/}"
"$arcpack" pack cutparty.dat5 cutparty/dat/rv_dat5.arc >/dev/null
expect_party_refused battle-sim "200\.pts in cutparty/dat/rv_dat5\.arc is not a party: $cut_party" "$sim" --data cutparty --seed 1 --quiet
expect_party_refused battle-sim-frames "200\.pts in cutparty/dat/rv_dat5\.arc is not a party: $cut_party" \
  "$frames" --data cutparty --frames-png party.png --max-frames 1 --quiet

# The good folder still fights.
"$sim" --data good --seed 1 --quiet >good.out || fail "battle-sim on the good folder: exit $?"
grep -q '^seed 1 turns [0-9]* draws [0-9]* result [012] hash ' good.out || fail "battle-sim on the good folder: $(cat good.out)"

[ "$failures" = 0 ] || exit 1
echo "every spoilt folder refused"
