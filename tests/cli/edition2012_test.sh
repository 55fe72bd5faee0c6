#!/bin/bash
# norquill-calc by GB50009-2012: wind-glass and member --edition 2012 write
# the whole reports of the hand calculation (tests/calc/data/gb2012_generate.py)
# and print their boxes; --json prints one object with the checks; the
# options of one edition are usage errors in the other.
set -u
: "${TEST_DATA:?folder of the expected reports}"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# expect NAME FILE EXPECTED: the report and the box (LF, one final LF)
expect() {
  local name=$1 file=$2 expected=$3
  cmp -s "$work/out/$file" "$TEST_DATA/$expected.qvr" || fail "$name: $file differs"
  { tr -d '\r' < "$TEST_DATA/${expected}_box.txt"; echo; } > "$work/$name.want"
  cmp -s "$work/$name.out" "$work/$name.want" || {
    fail "$name: box differs"
    diff "$work/$name.want" "$work/$name.out" >&2
  }
}

mkdir -p "$work/out"
# The three glass cases of the hand calculation.
capture single wind-glass --edition 2012 --out "$work/out" --pressure 350 --terrain B类 \
  --shape 1.0 --height 20 --glass 单片玻璃 --width 1200 --glass-height 1500 \
  --outer-type 钢化玻璃 --outer-thickness 6
[ "$status" -eq 0 ] || fail "single: exit $status $(cat "$work/single.err")"
expect single fy.qvr fy2012_single
capture laminated wind-glass --edition 2012 --out "$work/out" --pressure 250 --terrain A类 \
  --shape -1.0 --height 4 --internal 0 --min100 1 --return-period 100 --glass 夹层玻璃 \
  --width 2400 --glass-height 1600 --outer-thickness 5 --inner-type 钢化玻璃 --inner-thickness 6
[ "$status" -eq 0 ] || fail "laminated: exit $status $(cat "$work/laminated.err")"
expect laminated fy.qvr fy2012_laminated
capture insulating wind-glass --edition 2012 --out "$work/out" --pressure 450 --terrain D类 \
  --shape -1.4 --height 600 --glass 中空玻璃 --width 1500 --glass-height 1500 \
  --outer-thickness 5 --inner-thickness 6
[ "$status" -eq 0 ] || fail "insulating: exit $status $(cat "$work/insulating.err")"
expect insulating fy.qvr fy2012_insulating

# Members: the wind options in place of --wk, the deflection rule.
alu=(--lb 铝合金 --xl 60系列 --dh LC-6001 --E 70000 --fa 85.5 --Ix 45.6 --Wx 11.2 --tau 49.6
     --t 1.4 --Ss 7.85)
capture vertical member --edition 2012 --out "$work/out" --pressure 350 --terrain B类 \
  --shape -1.4 --height 20 --glass 中空玻璃 --vertical --wsk1 1200 --wsk2 900 --hsk 2400 "${alu[@]}"
[ "$status" -eq 0 ] || fail "vertical: exit $status $(cat "$work/vertical.err")"
expect vertical gj.qvr gj2012_vertical_jgj214
capture horizontal member --edition 2012 --out "$work/out" --pressure 350 --terrain C类 \
  --shape 1.0 --height 30 --glass 单片玻璃 --limit jgj102 --horizontal --wsk 1000 --hsk 1600 \
  --hsk1 600 --lb 铝合金 --xl 50系列 --dh LC-5002 --E 70000 --fa 85.5 --Ix 12.3 --Wx 3.45 \
  --tau 49.6 --t 1.2 --Ss 2.9
[ "$status" -eq 0 ] || fail "horizontal: exit $status $(cat "$work/horizontal.err")"
expect horizontal gj.qvr gj2012_horizontal_jgj102

# JSON in place of the box; the report is written all the same.
rm -f "$work/out/fy.qvr"
capture json wind-glass --edition 2012 --json --out "$work/out" --pressure 450 --terrain D类 \
  --shape -1.4 --height 600 --glass 中空玻璃 --width 1500 --glass-height 1500 \
  --outer-thickness 5 --inner-thickness 6
[ "$status" -eq 0 ] || fail "json: exit $status"
cmp -s "$work/out/fy.qvr" "$TEST_DATA/fy2012_insulating.qvr" || fail "json: fy.qvr differs"
python3 - "$work/json.out" <<'PY' || fail "json: keys or values"
import json, sys
j = json.load(open(sys.argv[1], encoding="utf-8"))
assert j["edition"] == "2012" and j["grade"] == 5, j
assert j["wind"]["terrain"] == "D" and abs(j["wind"]["wk"] - 3.318) < 0.0005
assert [c["name"] for c in j["checks"]] == ["glass-strength", "glass-strength", "glass-deflection"]
assert [c["ok"] for c in j["checks"]] == [True, False, True]
assert j["glass"]["panes"][1]["fg"] == 28.0 and j["glass"]["deflectionLimit"] == 25.0
PY
capture json2001 member --json --out "$work/out" --wk 1.105 --vertical --wsk1 1200 --wsk2 900 \
  --hsk 2400 "${alu[@]}"
[ "$status" -eq 0 ] || fail "json2001: exit $status"
python3 - "$work/json2001.out" <<'PY' || fail "json2001: keys or values"
import json, sys
j = json.load(open(sys.argv[1], encoding="utf-8"))
assert j["edition"] == "2001" and j["kind"] == "vertical" and j["area"] is None
assert len(j["checks"]) == 4 and j["checks"][3]["name"] == "member-deflection-ratio"
PY

# Usage errors: each edition's own options, and bad values (the same
# arguments run with the option left out, so only it is at fault).
glass=(--out "$work/out" --pressure 350 --shape 1 --height 20 --width 1200 --glass-height 1500)
mullion=(--out "$work/out" --vertical --wsk1 1200 --wsk2 900 --hsk 2400 "${alu[@]}")
wind=(--pressure 350 --shape 1 --height 20)
usage() {  # usage LABEL ARGS...: exit 64 wanted
  local label=$1
  shift
  capture usage "$@"
  [ "$status" -eq 64 ] || fail "$label: exit $status, wanted 64"
}
usage edition wind-glass --edition 2013 "${glass[@]}"
usage internal2001 wind-glass --internal 0 "${glass[@]}"
usage period2001 wind-glass --return-period 100 "${glass[@]}"
usage innertype2001 wind-glass --inner-type 钢化玻璃 "${glass[@]}"
usage internal2 wind-glass --edition 2012 --internal 2 "${glass[@]}"
usage wk2012 member --edition 2012 --wk 1 "${wind[@]}" "${mullion[@]}"
usage nowind2012 member --edition 2012 "${mullion[@]}"
usage wind2001 member --wk 1 "${wind[@]}" "${mullion[@]}"
usage limit2001 member --wk 1 --limit jgj102 "${mullion[@]}"
usage limit member --edition 2012 --limit jgj999 "${wind[@]}" "${mullion[@]}"
capture accepted2012 member --edition 2012 "${wind[@]}" "${mullion[@]}"
[ "$status" -eq 0 ] || fail "accepted2012: exit $status $(cat "$work/accepted2012.err")"
capture accepted2001 member --wk 1 "${mullion[@]}"
[ "$status" -eq 0 ] || fail "accepted2001: exit $status $(cat "$work/accepted2001.err")"

# Refusals name the box (exit 2), nothing written.
rm -f "$work/out/gj.qvr"
capture steelrule member --edition 2012 --out "$work/out" --pressure 350 --shape 1 --height 20 \
  --limit jgj102 --vertical --wsk1 1200 --wsk2 900 --hsk 2400 --lb 塑钢 --xl 60 --dh X --E 70000 \
  --fa 85.5 --Ix 45.6 --Wx 11.2 --tau 49.6 --t 1.4 --Ss 7.85
[ "$status" -eq 2 ] || fail "steelrule: exit $status, wanted 2"
grep -q "既非铝合金也非钢材" "$work/steelrule.err" || fail "steelrule: message"
[ -e "$work/out/gj.qvr" ] && fail "steelrule: gj.qvr written"
# A category that names two materials takes the limit of the one given by
# --material; without it the curtain-wall rule asks for it (it was read as
# aluminium, L/180 in place of steel's L/250). The material of a category
# that names one goes without saying: the same report as before.
composite=(--edition 2012 --out "$work/out" --pressure 350 --terrain C类 --shape 1.0 --height 30
           --glass 单片玻璃 --limit jgj102 --horizontal --wsk 1000 --hsk 1600 --hsk1 600
           --xl 50系列 --dh LC-5002 --E 70000 --fa 85.5 --Ix 12.3 --Wx 3.45 --tau 49.6 --t 1.2
           --Ss 2.9)
capture nomaterial member "${composite[@]}" --lb 钢铝复合
[ "$status" -eq 2 ] || fail "nomaterial: exit $status, wanted 2"
grep -q "“材质”未选择" "$work/nomaterial.err" || fail "nomaterial: message $(cat "$work/nomaterial.err")"
[ -e "$work/out/gj.qvr" ] && fail "nomaterial: gj.qvr written"
capture steelpart member "${composite[@]}" --lb 钢铝复合 --material 钢
[ "$status" -eq 0 ] || fail "steelpart: exit $status $(cat "$work/steelpart.err")"
iconv -f GBK -t UTF-8 "$work/out/gj.qvr" | grep -qF "校核依据:Umax≤[U]=L/250(JGJ 102-2003 幕墙, 钢材)" ||
  fail "steelpart: not steel's limit"
capture explicit member "${composite[@]}" --lb 铝合金 --material 铝合金
[ "$status" -eq 0 ] || fail "explicit: exit $status $(cat "$work/explicit.err")"
cmp -s "$work/out/gj.qvr" "$TEST_DATA/gj2012_horizontal_jgj102.qvr" || fail "explicit: gj.qvr differs"
capture badmaterial member "${composite[@]}" --lb 铝合金 --material 铝
[ "$status" -eq 2 ] || fail "badmaterial: exit $status, wanted 2"
grep -q "“材质”须为铝合金、钢或其他" "$work/badmaterial.err" || fail "badmaterial: message"
rm -f "$work/out/gj.qvr"
capture zero wind-glass --edition 2012 --out "$work/out" --pressure 350 --shape 0 --height 20 \
  --width 1200 --glass-height 1500
[ "$status" -eq 2 ] || fail "zero shape: exit $status, wanted 2"
grep -q "体型系数" "$work/zero.err" || fail "zero shape: message"

finish edition2012
