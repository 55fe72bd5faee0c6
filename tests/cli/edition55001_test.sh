#!/bin/bash
# norquill-calc by GB 55001-2021: wind-glass and member --edition 55001 write
# the whole reports of the hand calculation (tests/calc/data/gb55001_generate.py)
# and print their boxes; --json adds the design factors; the edition's
# options are usage errors without it, --eta goes with the topography.
set -u
: "${TEST_DATA:?folder of the expected reports}"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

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
single=(wind-glass --edition 55001 --out "$work/out" --pressure 350 --terrain A类 --shape 1.0
        --height 20 --glass 单片玻璃 --width 1000 --glass-height 1600 --outer-type 半钢化玻璃
        --outer-thickness 8 --safety-class 一级 --storeys 7 --opening 外平开 --sill 900)
capture single "${single[@]}"
[ "$status" -eq 0 ] || fail "single: exit $status $(cat "$work/single.err")"
expect single fy.qvr fy55001_single_a
capture laminated wind-glass --edition 55001 --out "$work/out" --pressure 250 --terrain B类 \
  --shape 1.0 --height 45 --topography 山峰山坡 --eta 1.2 --glass 夹层玻璃 --width 1500 \
  --glass-height 1000 --outer-thickness 6 --inner-type 钢化玻璃 --inner-thickness 15 \
  --storeys 6 --opening 内平开 --sill 300
[ "$status" -eq 0 ] || fail "laminated: exit $status $(cat "$work/laminated.err")"
expect laminated fy.qvr fy55001_laminated_b

capture vertical member --edition 55001 --out "$work/out" --pressure 350 --terrain C类 \
  --shape -1.4 --height 20 --glass 中空玻璃 --topography 谷口山口 --eta 1.25 --safety-class 一级 \
  --vertical --wsk1 1200 --wsk2 900 --hsk 2400 --lb 铝合金 --xl 60系列 --dh LC-6001 --E 70000 \
  --fa 85.5 --Ix 45.6 --Wx 11.2 --tau 49.6 --t 1.4 --Ss 7.85
[ "$status" -eq 0 ] || fail "vertical: exit $status $(cat "$work/vertical.err")"
expect vertical gj.qvr gj55001_vertical

capture json "${single[@]}" --json
[ "$status" -eq 0 ] || fail "json: exit $status"
python3 - "$work/json.out" <<'PY' || fail "json: keys or values"
import json, sys
j = json.load(open(sys.argv[1], encoding="utf-8"))
f = j["designFactors"]
assert j["edition"] == "55001"
assert f["gammaW"] == 1.5 and f["gamma0"] == 1.1 and f["eta"] == 1.0, f
assert f["betaGzFloor"] > f["betaGzTable"] and j["wind"]["betaGz"] == f["betaGzFloor"], f
assert j["wind"]["eta"] == 1.0
names = [c["name"] for c in j["checks"]]
assert names == ["glass-strength", "glass-deflection", "safety-glass"], names
sg = j["checks"][-1]
assert sg["ok"] is False and sg["value"] == 2 and sg["limit"] == 0, sg
PY

# Usage errors: the edition's options without it, --eta on flat land or
# missing elsewhere, a safety-glass box missing, one given to a member.
base=(wind-glass --out "$work/out" --pressure 350 --shape 1.0 --height 20 --width 1000
      --glass-height 1600)
capture no_edition "${base[@]}" --safety-class 一级
[ "$status" -eq 64 ] || fail "no_edition: exit $status"
capture eta_flat "${base[@]}" --edition 55001 --storeys 6 --opening 固定 --sill 900 --eta 1.1
[ "$status" -eq 64 ] || fail "eta_flat: exit $status"
capture eta_missing "${base[@]}" --edition 55001 --storeys 6 --opening 固定 --sill 900 \
  --topography 谷口山口
[ "$status" -eq 64 ] || fail "eta_missing: exit $status"
capture sill_missing "${base[@]}" --edition 55001 --storeys 6 --opening 固定
[ "$status" -eq 64 ] || fail "sill_missing: exit $status"
# Refusals of the calculation: η below its floor, a class not offered.
capture eta_low "${base[@]}" --edition 55001 --storeys 6 --opening 固定 --sill 900 \
  --topography 谷口山口 --eta 1.1
[ "$status" -eq 2 ] || fail "eta_low: exit $status"
grep -q "不能小于1.20" "$work/eta_low.err" || fail "eta_low: floor not named"
capture class3 "${base[@]}" --edition 55001 --storeys 6 --opening 固定 --sill 900 --safety-class 三级
[ "$status" -eq 2 ] || fail "class3: exit $status"

# Without --edition: GB50009-2001, and the help says so.
capture help --help
grep -q -- "--edition 55001" "$work/help.out" || fail "help: no --edition 55001"

finish edition55001
