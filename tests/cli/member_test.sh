#!/bin/bash
# norquill-calc member: DIR/gj.qvr byte for byte against the hand-calculated
# reports, the result box on stdout, refusals (exit 2, report untouched)
# and usage errors (exit 64).
set -u
: "${TEST_DATA:?folder of the expected reports}"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

ALU=(--lb 铝合金 --xl 60系列 --dh LC-6001 --E 70000 --fa 85.5 --Ix 45.6 --Wx 11.2 --tau 49.6
     --t 1.4 --Ss 7.85)
ALU_SLIM=(--lb 铝合金 --xl 50系列 --dh LC-5002 --E 70000 --fa 85.5 --Ix 12.3 --Wx 3.45
          --tau 49.6 --t 1.2 --Ss 2.9)
WEAK=(--lb 塑钢 --xl 38系列 --dh SG-38 --E 70000 --fa 85.5 --Ix 1.5 --Wx 2.2 --tau 12.5
      --t 1.0 --Ss 2.4)

# run NAME ARGS...: the command into $work/NAME, status in $status.
run() {
  local name=$1
  shift
  capture "$name" member "$@"
}

# expect_report CASE DIR: gj.qvr and stdout of a successful run.
expect_report() {
  local case=$1 dir=$2
  [ "$status" -eq 0 ] || { fail "$case: exit $status: $(cat "$work/$case.err")"; return; }
  cmp -s "$dir/gj.qvr" "$TEST_DATA/gj_$case.qvr" || fail "$case: gj.qvr differs"
  # The box as printed: each CR LF as LF, one final LF.
  { tr -d '\r' < "$TEST_DATA/gj_${case}_box.txt"; echo; } > "$work/$case.box"
  cmp -s "$work/$case.out" "$work/$case.box" || {
    fail "$case: stdout differs"
    diff "$work/$case.box" "$work/$case.out" >&2
  }
  [ -s "$work/$case.err" ] && fail "$case: stderr not empty: $(cat "$work/$case.err")"
}

# The whole reports; the output folder is created when missing.
run vertical_trapezoidal --out "$work/new/dir" --wk 0.876 --vertical --wsk1 1200 --wsk2 900 \
  --hsk 2400 "${ALU[@]}"
expect_report vertical_trapezoidal "$work/new/dir"
run vertical_mixed --out "$work/v" --wk 1.25 --vertical --wsk1 1800 --wsk2 1200 --hsk 1500 \
  "${ALU_SLIM[@]}"
expect_report vertical_mixed "$work/v"
run vertical_wide_second --out "$work/v" --wk=1.5 --vertical --wsk1=900 --wsk2=2000 --hsk=1800 \
  "${WEAK[@]}"
expect_report vertical_wide_second "$work/v"
run horizontal_trapezoidal --out "$work/h" --horizontal --wsk 1500 --hsk 2100 --hsk1 900 \
  --wk 0.876 "${ALU[@]}"
expect_report horizontal_trapezoidal "$work/h"
run horizontal_triangular --out "$work/h" --wk 1.25 --horizontal --wsk 1200 --hsk 2400 \
  --hsk1 1200 "${ALU_SLIM[@]}"
expect_report horizontal_triangular "$work/h"
ALU_DEEP=(--lb 铝合金 --xl 100系列 --dh LC-10001 --E 70000 --fa 85.5 --Ix 110.4 --Wx 26.5
          --tau 49.6454999 --t 2.0 --Ss 12.5)
run vertical_edge --out "$work/e" --wk 0.5073 --vertical --wsk1 3600.4999 --wsk2 1234.4999 \
  --hsk 3600.4999 "${ALU_DEEP[@]}"
expect_report vertical_edge "$work/e"
run horizontal_edge --out "$work/e" --wk 1.2345 --horizontal --wsk 1000 --hsk 1403.49999 \
  --hsk1 403.49999 "${ALU[@]}"
expect_report horizontal_edge "$work/e"
# A later run of the other kind replaces the report entirely.
run horizontal_mixed --out "$work/v" --wk 2.5 --horizontal --wsk 1000 --hsk 2400 --hsk1 600 \
  "${WEAK[@]}"
expect_report horizontal_mixed "$work/v"

# Refusals: exit 2, a message naming the box, the report left as it was.
cp "$work/v/gj.qvr" "$work/before.qvr"
refuse() {
  local name=$1 field=$2
  shift 2
  run "$name" --out "$work/v" "$@"
  [ "$status" -eq 2 ] || fail "$name: exit $status, expected 2"
  grep -qF "“$field”" "$work/$name.err" || fail "$name: message does not name $field: $(cat "$work/$name.err")"
  [ -s "$work/$name.out" ] && fail "$name: printed a box"
  cmp -s "$work/v/gj.qvr" "$work/before.qvr" || fail "$name: gj.qvr changed"
}
V=(--vertical --wsk1 1200 --wsk2 900)
H=(--horizontal --hsk 2100 --hsk1 900)
refuse wsk1_letters Wsk1 --wk 1 --vertical --wsk1 abc --wsk2 900 --hsk 2400 "${ALU[@]}"
refuse hsk_zero 竖向Hsk --wk 1 "${V[@]}" --hsk 0 "${ALU[@]}"
refuse hsk_before_wk 竖向Hsk --wk x "${V[@]}" --hsk 0 "${ALU[@]}"
refuse wk_letters Wk --wk 1kN "${V[@]}" --hsk 2400 "${ALU[@]}"
refuse wk_empty Wk --wk "" "${V[@]}" --hsk 2400 "${ALU[@]}"
refuse wsk_zero Wsk --wk 1 "${H[@]}" --wsk 0 "${ALU[@]}"
refuse e_underflows 弹性模量 --wk 1 "${H[@]}" --wsk 1500 "${ALU[@]}" --E 1e-50
refuse tau_empty 剪力设计值 --wk 1 "${H[@]}" --wsk 1500 "${ALU[@]}" --tau ""
# Values of no physical meaning: a load of 0 or below, a unit narrower than
# 0, a length of 0 or below, Hsk1 below 0 or above Hsk, profile values of
# 0 or below (a grid cell or an option alike).
refuse wk_zero Wk --wk 0 "${V[@]}" --hsk 2400 "${ALU[@]}"
refuse wk_negative Wk --wk -1.105 "${H[@]}" --wsk 1500 "${ALU[@]}"
refuse wsk1_negative Wsk1 --wk 1 --vertical --wsk1 -1200 --wsk2 900 --hsk 2400 "${ALU[@]}"
refuse wsk2_negative Wsk2 --wk 1 --vertical --wsk1 1200 --wsk2 -900 --hsk 2400 "${ALU[@]}"
refuse hsk_negative 竖向Hsk --wk 1 "${V[@]}" --hsk -2400 "${ALU[@]}"
refuse wsk_negative Wsk --wk 1 "${H[@]}" --wsk -1500 "${ALU[@]}"
refuse h_hsk_zero 横向Hsk --wk 1 --horizontal --wsk 1500 --hsk 0 --hsk1 0 "${ALU[@]}"
refuse hsk1_negative Hsk1 --wk 1 --horizontal --wsk 1500 --hsk 2100 --hsk1 -900 "${ALU[@]}"
refuse hsk1_above_hsk Hsk1 --wk 1 --horizontal --wsk 1500 --hsk 2100 --hsk1 2400 "${ALU[@]}"
refuse hsk_comma 竖向Hsk --wk 1 "${V[@]}" --hsk 2,40 "${ALU[@]}"
refuse e_negative 弹性模量 --wk 1 "${V[@]}" --hsk 2400 "${ALU[@]}" --E -70000
refuse fa_zero 强度设计值 --wk 1 "${V[@]}" --hsk 2400 "${ALU[@]}" --fa 0
refuse ix_negative X轴惯性矩 --wk 1 "${V[@]}" --hsk 2400 "${ALU[@]}" --Ix -45.6
refuse wx_zero X轴抵抗矩 --wk 1 "${V[@]}" --hsk 2400 "${ALU[@]}" --Wx 0
refuse tau_negative 剪力设计值 --wk 1 "${H[@]}" --wsk 1500 "${ALU[@]}" --tau -49.6
refuse t_zero 校核处壁厚 --wk 1 "${H[@]}" --wsk 1500 "${ALU[@]}" --t 0
refuse ss_negative 型材面积矩 --wk 1 "${H[@]}" --wsk 1500 "${ALU[@]}" --Ss -7.85
grep -qF "“Wk”不是有效的数字" "$work/wk_letters.err" || fail "wk_letters: not the not-a-number message"
grep -qF "“Wk”必须大于0,请重新输入!" "$work/wk_zero.err" || fail "wk_zero: $(cat "$work/wk_zero.err")"
grep -qF "“Hsk1”不能大于“横向Hsk”" "$work/hsk1_above_hsk.err" || fail "hsk1_above_hsk: $(cat "$work/hsk1_above_hsk.err")"
grep -qF "“Wsk2”不能小于0" "$work/wsk2_negative.err" || fail "wsk2_negative: $(cat "$work/wsk2_negative.err")"
# An edge mullion carries one unit: a width of 0 is computed.
run edge_mullion --out "$work/edge" --wk 1 --vertical --wsk1 1200 --wsk2 0 --hsk 2400 "${ALU[@]}"
[ "$status" -eq 0 ] || fail "edge_mullion: exit $status: $(cat "$work/edge_mullion.err")"
# Absent stays absent.
run absent --out "$work/none" --wk 1 "${V[@]}" --hsk 0 "${ALU[@]}"
[ "$status" -eq 2 ] || fail "absent: exit $status"
[ -e "$work/none/gj.qvr" ] && fail "absent: gj.qvr written on refusal"

# Usage errors: exit 64, usage text on stderr, nothing written.
usage() {
  local name=$1
  shift
  run "$name" "$@"
  [ "$status" -eq 64 ] || fail "$name: exit $status, expected 64"
  grep -q "Usage:" "$work/$name.err" || fail "$name: no usage text"
  cmp -s "$work/v/gj.qvr" "$work/before.qvr" || fail "$name: gj.qvr changed"
}
usage no_kind --out "$work/v" --wk 1 --wsk1 1200 --wsk2 900 --hsk 2400 "${ALU[@]}"
usage both_kinds --out "$work/v" --wk 1 --vertical --horizontal --wsk1 1200 --wsk2 900 --hsk 2400 \
  "${ALU[@]}"
usage no_out --wk 1 "${V[@]}" --hsk 2400 "${ALU[@]}"
usage no_wk --out "$work/v" "${V[@]}" --hsk 2400 "${ALU[@]}"
usage missing_dimension --out "$work/v" --wk 1 --vertical --wsk1 1200 --hsk 2400 "${ALU[@]}"
usage other_kinds_dimension --out "$work/v" --wk 1 "${V[@]}" --hsk 2400 --hsk1 900 "${ALU[@]}"
usage missing_cell --out "$work/v" --wk 1 "${V[@]}" --hsk 2400 --lb a --xl b --dh c --E 70000
usage unknown_option --out "$work/v" --wk 1 "${V[@]}" --hsk 2400 "${ALU[@]}" --colour red
usage db_without_id --out "$work/v" --wk 1 "${V[@]}" --hsk 2400 --db "$work/none.db"
usage id_and_cells --out "$work/v" --wk 1 "${V[@]}" --hsk 2400 --profile-id 1 "${ALU[@]}"
usage empty_out --out "" --wk 1 "${V[@]}" --hsk 2400 "${ALU[@]}"
usage empty_id --out "$work/v" --wk 1 "${V[@]}" --hsk 2400 --profile-id ""
usage empty_db --out "$work/v" --wk 1 "${V[@]}" --hsk 2400 --db "" --profile-id 1
grep -qF "选项 --out 的取值为空" "$work/empty_out.err" || fail "empty_out: $(cat "$work/empty_out.err")"
grep -qF "选项 --profile-id 的取值为空" "$work/empty_id.err" || fail "empty_id: $(cat "$work/empty_id.err")"
[ -e /gj.qvr ] && fail "empty_out: wrote /gj.qvr"
# Standard output that cannot be written is said on stderr, exit 1.
"$NORQUILL_CALC" member --out "$work/full" --wk 1 "${V[@]}" --hsk 2400 "${ALU[@]}" > /dev/full 2> "$work/full.err"
status=$?
[ "$status" -eq 1 ] || fail "full stdout: exit $status, expected 1"
grep -qF "无法写入标准输出" "$work/full.err" || fail "full stdout: $(cat "$work/full.err")"

# The profile as a database row: the first start seeds the application
# directory's database; row 1 is the first sample profile. The report equals
# the one of the same cell texts given option by option.
export XDG_DATA_HOME="$work/xdg"
"$NORQUILL_CALC" profiles list > "$work/list.out" 2> "$work/list.err" ||
  fail "profiles list: $(cat "$work/list.err")"
db="$XDG_DATA_HOME/norquill/wind.db"
ROW1=(--lb 铝合金型材 --xl "6063-T5 矩形管" --dh 50×30×1.4 --E 70000 --fa 85.5 --Ix 7.42
      --Wx 2.97 --tau 49.6 --t 2.8 --Ss 1.8)
run by_cells --out "$work/cells" --wk 0.876 "${V[@]}" --hsk 2400 "${ROW1[@]}"
[ "$status" -eq 0 ] || fail "by_cells: exit $status: $(cat "$work/by_cells.err")"
for source in "--db $db" ""; do
  # shellcheck disable=SC2086
  run by_id --out "$work/id" --wk 0.876 "${V[@]}" --hsk 2400 $source --profile-id 1
  [ "$status" -eq 0 ] || fail "by_id ($source): exit $status: $(cat "$work/by_id.err")"
  cmp -s "$work/id/gj.qvr" "$work/cells/gj.qvr" || fail "by_id ($source): report differs"
  cmp -s "$work/by_id.out" "$work/by_cells.out" || fail "by_id ($source): box differs"
done
# A row that does not exist is unusable input; a missing file a failure.
cp "$work/id/gj.qvr" "$work/before_id.qvr"
run no_row --out "$work/id" --wk 0.876 "${V[@]}" --hsk 2400 --db "$db" --profile-id 9999
[ "$status" -eq 2 ] || fail "no_row: exit $status, expected 2"
grep -q "9999" "$work/no_row.err" || fail "no_row: message does not name the row"
run no_db --out "$work/id" --wk 0.876 "${V[@]}" --hsk 2400 --db "$work/none.db" --profile-id 1
[ "$status" -eq 1 ] || fail "no_db: exit $status, expected 1"
[ -e "$work/none.db" ] && fail "no_db: a database file was created"
cmp -s "$work/id/gj.qvr" "$work/before_id.qvr" || fail "no_row/no_db: gj.qvr changed"

finish "member"
