#!/bin/bash
# norquill-calc regions list: a header line, then name, province and the
# pressures of 10, 50 and 100 years in N/m^2, one region a line in database
# order; --province keeps one province.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
export XDG_DATA_HOME="$work/xdg" HOME="$work/home"

capture all regions list
[ "$status" -eq 0 ] || fail "list: exit $status: $(cat "$work/all.err")"
[ "$(wc -l < "$work/all.out")" -eq 590 ] || fail "list: $(wc -l < "$work/all.out") lines, not 1 + 589"
printf '地区\t省份\tR10\tR50\tR100\n北京\t北京\t300\t450\t500\n天津\t天津\t300\t500\t600\n' \
  > "$work/head.txt"
head -3 "$work/all.out" | cmp -s - "$work/head.txt" || fail "list: first lines differ: $(head -3 "$work/all.out")"
grep -qx "$(printf '横澜岛\t香港\t950\t1250\t1400')" "$work/all.out" || fail "list: no 横澜岛 line"

capture cq regions list --province 重庆 --db "$work/xdg/norquill/wind.db"
printf '地区\t省份\tR10\tR50\tR100\n重庆\t重庆\t250\t400\t450\n奉节\t重庆\t250\t350\t450\n梁平\t重庆\t200\t300\t350\n万州\t重庆\t200\t350\t450\n涪陵\t重庆\t200\t300\t350\n' \
  > "$work/cq.txt"
cmp -s "$work/cq.out" "$work/cq.txt" || { fail "--province: output differs"; diff "$work/cq.txt" "$work/cq.out" >&2; }

capture none regions list --province 火星
[ "$status" -eq 0 ] && [ "$(cat "$work/none.out")" = "$(printf '地区\t省份\tR10\tR50\tR100')" ] ||
  fail "unknown province: exit $status, $(cat "$work/none.out")"

capture missing regions list --db "$work/nowhere.db"
[ "$status" -eq 1 ] || fail "missing --db: exit $status"
grep -q "数据库文件不存在" "$work/missing.err" || fail "missing --db: $(cat "$work/missing.err")"
[ -e "$work/nowhere.db" ] && fail "missing --db was created"

capture bad regions show
[ "$status" -eq 64 ] || fail "unknown subcommand: exit $status"

finish regions
