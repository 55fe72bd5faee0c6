#!/bin/bash
# norquill-calc wind-glass: the whole fy.qvr and the result box against
# reports written by hand; refusals (exit 2) and file failures (exit 1)
# leave the report as it was; usage errors exit 64.
set -u
: "${TEST_DATA:?folder of the expected reports}"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The expected reports are kept as GBK + CR LF next to their hand-written
# UTF-8 text; the two must say the same.
for name in fy_worked_example fy_insulating_d_low fy_laminated_a_low; do
  iconv -f UTF-8 -t GBK "$TEST_DATA/$name.txt" | sed 's/$/\r/' > "$work/$name.gbk"
  cmp -s "$work/$name.gbk" "$TEST_DATA/$name.qvr" || fail "$name.qvr is not the GBK of $name.txt"
done

# The worked example: B类, Z 20 m, Wo 350 N/m^2, μs 1.5, a single float
# pane of 5 mm, 1200 × 1500 mm; the 0.75 minimum is ticked by default.
worked=(--pressure 350 --terrain B类 --shape 1.5 --height 20 --glass 单片玻璃
        --width 1200 --glass-height 1500 --outer-type 浮法玻璃 --outer-thickness 5)
# D类 at 10 m with both minima; the default category 中空玻璃, float outer
# pane of 5 mm (defaults), inner pane 6 mm.
insulating=(--pressure 300 --terrain D类 --shape 1.2 --height 10 --min075 1 --min100 1
            --width 1500 --glass-height 1000 --inner-thickness 6)
# A类 at 4.5 m with neither minimum; a laminated tempered unit of 4 + 6 mm,
# 2400 × 1600 mm.
laminated=(--pressure 750 --terrain A类 --shape 1.5 --height 4.5 --min075 0 --min100 0 --glass 夹层玻璃
           --width 2400 --glass-height 1600 --outer-type 钢化玻璃 --outer-thickness 4 --inner-thickness 6)

# run NAME EXPECTED_STATUS ARGS...: stdout and stderr to $work/NAME.out/.err
run() {
  local name=$1 want=$2
  shift 2
  "$NORQUILL_CALC" wind-glass "$@" > "$work/$name.out" 2> "$work/$name.err"
  local status=$?
  [ "$status" -eq "$want" ] || fail "$name: exit $status, wanted $want: $(cat "$work/$name.err")"
}

# Whole files; the output folder is created, nested.
out="$work/new/deeper"
run worked 0 --out "$out" "${worked[@]}"
cmp -s "$out/fy.qvr" "$TEST_DATA/fy_worked_example.qvr" || fail "worked: fy.qvr differs"
cmp -s "$work/worked.out" "$TEST_DATA/fy_worked_example_box.txt" || {
  fail "worked: result box differs"
  diff "$TEST_DATA/fy_worked_example_box.txt" "$work/worked.out" >&2
}
[ -s "$work/worked.err" ] && fail "worked: stderr not empty"

run insulating 0 --out "$out" "${insulating[@]}"
cmp -s "$out/fy.qvr" "$TEST_DATA/fy_insulating_d_low.qvr" || fail "insulating: fy.qvr differs"
cmp -s "$work/insulating.out" "$TEST_DATA/fy_insulating_d_low_box.txt" || {
  fail "insulating: result box differs"
  diff "$TEST_DATA/fy_insulating_d_low_box.txt" "$work/insulating.out" >&2
}

run laminated 0 --out "$out" "${laminated[@]}"
cmp -s "$out/fy.qvr" "$TEST_DATA/fy_laminated_a_low.qvr" || fail "laminated: fy.qvr differs"
cmp -s "$work/laminated.out" "$TEST_DATA/fy_laminated_a_low_box.txt" || {
  fail "laminated: result box differs"
  diff "$TEST_DATA/fy_laminated_a_low_box.txt" "$work/laminated.out" >&2
}

# The defaults are the window's initial picks: C类, 0.75 minimum ticked,
# 1.0 minimum clear, 中空玻璃 of float panes 5 + 5 mm. Wk is 0.382 here, so
# both minimum options would show.
run defaults 0 --out "$work/defaults" --pressure 350 --shape 0.68 --height 20 --width 1200 --glass-height 1500
run explicit 0 --out "$work/explicit" --pressure 350 --shape 0.68 --height 20 --width 1200 --glass-height 1500 \
  --terrain C类 --min075 1 --min100 0 --glass 中空玻璃 --outer-type 浮法玻璃 --outer-thickness 5 --inner-thickness 5
cmp -s "$work/defaults/fy.qvr" "$work/explicit/fy.qvr" || fail "defaults: fy.qvr differs from the explicit picks"
cmp -s "$work/defaults.out" "$work/explicit.out" || fail "defaults: result box differs from the explicit picks"
grep -q "Wk=0.750kN/m^2" "$work/defaults.out" || fail "defaults: Wk not raised to 0.75: $(cat "$work/defaults.out")"

# A shorter report over a longer one leaves nothing of the old one; the
# "--name=value" form reads the same.
run again 0 --out="$out" --pressure=350 --terrain=B类 --shape=1.5 --height=20 --glass=单片玻璃 \
  --width=1200 --glass-height=1500
cmp -s "$out/fy.qvr" "$TEST_DATA/fy_worked_example.qvr" || fail "again: fy.qvr differs"

# Refusal: exit 2, the box named on stderr, the existing report untouched.
cp "$out/fy.qvr" "$work/before.qvr"
check_refusal() {
  local name=$1 label=$2
  shift 2
  run "$name" 2 --out "$out" "$@"
  grep -q "$label" "$work/$name.err" || fail "$name: stderr does not name $label: $(cat "$work/$name.err")"
  [ -s "$work/$name.out" ] && fail "$name: printed a result box"
  cmp -s "$out/fy.qvr" "$work/before.qvr" || fail "$name: fy.qvr changed"
}
check_refusal pressure "基本风压" "${worked[@]}" --pressure 350N
check_refusal shape "体型系数" "${worked[@]}" --shape ""
check_refusal height "计算处标高" "${worked[@]}" --height 0
check_refusal width "玻璃宽" "${worked[@]}" --width 0
check_refusal glass_height "玻璃高" "${worked[@]}" --glass-height abc
check_refusal outer "外片玻璃厚度" "${worked[@]}" --outer-thickness 0
check_refusal inner "内片玻璃厚度" "${insulating[@]}" --inner-thickness x
check_refusal negative_load "“基本风压”必须大于0" "${worked[@]}" --pressure -350 --min075 0 --min100 0
# Values of no physical meaning and texts that are none of a list's entries.
check_refusal zero_pressure "“基本风压”必须大于0" "${worked[@]}" --pressure 0
check_refusal negative_raised "“基本风压”必须大于0" "${worked[@]}" --pressure -350 --min100 1
check_refusal zero_shape "请输入体型系数的绝对值" "${worked[@]}" --shape 0
check_refusal negative_shape "请输入体型系数的绝对值" "${worked[@]}" --shape -1.5
check_refusal decimal_comma "“体型系数”不是有效的数字" "${worked[@]}" --shape 1,5
check_refusal class_e "“地面类型”须为A类、B类、C类或D类" "${worked[@]}" --terrain E类
check_refusal class_letter "“地面类型”" "${worked[@]}" --terrain B
check_refusal class_empty "“地面类型”" "${worked[@]}" --terrain ""
check_refusal category_cut "“玻璃类别”须为单片玻璃、中空玻璃或夹层玻璃" "${worked[@]}" --glass 中空
check_refusal category_empty "“玻璃类别”" "${worked[@]}" --glass ""
check_refusal pane_type_cut "“外片玻璃种类”须为浮法玻璃或钢化玻璃" "${worked[@]}" --outer-type 浮法
check_refusal pane_type_other "“外片玻璃种类”" "${worked[@]}" --outer-type 半钢化玻璃
check_refusal width_comma "“玻璃宽”不是有效的数字" "${worked[@]}" --width 1,20
# Full-width digits and the boxes' own units: the worked example's report.
run typed_units 0 --out "$work/typed_units" --pressure ３５０ --terrain B类 --shape １．５ --height ２０米 \
  --glass 单片玻璃 --width "1,200 mm" --glass-height １５００mm --outer-type 浮法玻璃 --outer-thickness ５mm
cmp -s "$work/typed_units/fy.qvr" "$TEST_DATA/fy_worked_example.qvr" || fail "typed_units: fy.qvr differs"
check_refusal width_in_m "玻璃宽的单位是mm: 1.2 m 应输入 1200" "${worked[@]}" --width 1.2m
# A basic pressure typed in kN/m^2, in every edition and in a member check
# of the 2012 wind options.
check_refusal pressure_kn "基本风压的单位是N/m^2: 0.55 kN/m^2 应输入 550" "${worked[@]}" --pressure 0.55
check_refusal pressure_kn_2012 "基本风压的单位是N/m^2: 0.55 kN/m^2 应输入 550" "${worked[@]}" --pressure 0.55 \
  --edition 2012
check_refusal pressure_kn_55001 "基本风压的单位是N/m^2: 0.55 kN/m^2 应输入 550" "${worked[@]}" --pressure 0.55 \
  --edition 55001 --storeys 6 --opening 固定 --sill 900
"$NORQUILL_CALC" member --out "$work/member_kn" --edition 2012 --pressure 0.55 --shape 1.0 --height 20 \
  --vertical --wsk1 1200 --wsk2 900 --hsk 2400 --lb 铝合金 --xl 60 --dh A --E 70000 --fa 85.5 --Ix 45.6 \
  --Wx 11.2 --tau 49.6 --t 1.4 --Ss 7.85 > "$work/member_kn.out" 2> "$work/member_kn.err"
[ $? -eq 2 ] || fail "member_kn: not refused"
grep -q "基本风压的单位是N/m^2: 0.55 kN/m^2 应输入 550" "$work/member_kn.err" || fail "member_kn: $(cat "$work/member_kn.err")"
[ -e "$work/member_kn/gj.qvr" ] && fail "member_kn: wrote a report"
check_refusal height_comma "“计算处标高”不是有效的数字" "${worked[@]}" --height 1,5

# Refusal into a folder that does not exist: no report appears.
run absent 2 --out "$work/absent" "${worked[@]}" --width 0
[ -e "$work/absent/fy.qvr" ] && fail "absent: fy.qvr written on refusal"

# A report that cannot be written: exit 1, nothing on stdout.
: > "$work/plainfile"
run blocked 1 --out "$work/plainfile" "${worked[@]}"
[ -s "$work/blocked.out" ] && fail "blocked: printed a result box"
[ -s "$work/blocked.err" ] || fail "blocked: no message"

# Usage errors: exit 64 and the usage text, the report untouched.
check_usage() {
  local name=$1
  shift
  run "$name" 64 "$@"
  grep -q "wind-glass" "$work/$name.err" || fail "$name: no usage text"
  cmp -s "$out/fy.qvr" "$work/before.qvr" || fail "$name: fy.qvr changed"
}
check_usage no_out "${worked[@]}"
check_usage no_pressure --out "$out" --terrain B类 --shape 1.5 --height 20 --width 1200 --glass-height 1500
check_usage no_shape --out "$out" --pressure 350 --height 20 --width 1200 --glass-height 1500
check_usage no_height --out "$out" --pressure 350 --shape 1.5 --width 1200 --glass-height 1500
check_usage no_width --out "$out" --pressure 350 --shape 1.5 --height 20 --glass-height 1500
check_usage no_glass_height --out "$out" --pressure 350 --shape 1.5 --height 20 --width 1200
check_usage min075_two --out "$out" "${worked[@]}" --min075 2
check_usage min100_word --out "$out" "${worked[@]}" --min100 yes
check_usage unknown --out "$out" "${worked[@]}" --colour red
check_usage dangling --out "$out" "${worked[@]}" --width
# An empty output folder would mean the root folder.
check_usage empty_out --out "" "${worked[@]}"
grep -qF "选项 --out 的取值为空" "$work/empty_out.err" || fail "empty_out: $(cat "$work/empty_out.err")"
[ -e /fy.qvr ] && fail "empty_out: wrote /fy.qvr"

# Standard output that cannot be written (a full disk, a closed pipe): the
# report is written, the failure is said on stderr, exit 1.
"$NORQUILL_CALC" wind-glass --out "$work/full" "${worked[@]}" > /dev/full 2> "$work/full.err"
status=$?
[ "$status" -eq 1 ] || fail "full stdout: exit $status, expected 1"
grep -qF "无法写入标准输出" "$work/full.err" || fail "full stdout: $(cat "$work/full.err")"
cmp -s "$work/full/fy.qvr" "$TEST_DATA/fy_worked_example.qvr" || fail "full stdout: fy.qvr differs"
"$NORQUILL_CALC" wind-glass --out "$work/closed" "${worked[@]}" >&- 2> "$work/closed.err"
status=$?
[ "$status" -eq 1 ] || fail "closed stdout: exit $status, expected 1"
grep -qF "无法写入标准输出" "$work/closed.err" || fail "closed stdout: $(cat "$work/closed.err")"
"$NORQUILL_CALC" --help > /dev/full 2> "$work/help.err"
[ $? -eq 1 ] || fail "help into a full disk: not exit 1"
# Each minimum box's option names its basis; the defaults stay 1 and 0.
"$NORQUILL_CALC" --help > "$work/help.out"
grep -qF "this program's first version, no code's) (default 1)" "$work/help.out" ||
  fail "help: --min075 does not name its basis: $(grep -A1 -- --min075 "$work/help.out")"
grep -qF "load of a curtain wall, JGJ 102-2003 5.3.2) (default 0)" "$work/help.out" ||
  fail "help: --min100 does not name its basis: $(grep -A1 -- --min100 "$work/help.out")"

# A full disk: a small tmpfs in a mount namespace of its own, where one can
# be mounted (root). The write fails with exit 1, the old report stays
# byte for byte and no temporary file is left.
mkdir -p "$work/small"
if unshare -m --propagation private sh -c "mount -t tmpfs -o size=64k tmpfs '$work/small'" 2> /dev/null; then
  unshare -m --propagation private sh -c '
    small=$1; shift
    mount -t tmpfs -o size=64k tmpfs "$small" || exit 3
    "$@" --out "$small" > /dev/null || exit 4
    cp "$small/fy.qvr" "$small/../full-before.qvr"
    head -c 1000000 /dev/zero > "$small/filler" 2> /dev/null
    "$@" --out "$small" > "$small/../full.out" 2> "$small/../full.err"
    echo $? > "$small/../full.status"
    cmp -s "$small/fy.qvr" "$small/../full-before.qvr" || exit 5
    ls -a "$small" | grep -q "tmp" && exit 6
    exit 0
  ' sh "$work/small" "$NORQUILL_CALC" wind-glass "${worked[@]}"
  result=$?
  [ "$result" -eq 0 ] || fail "full disk: check $result failed"
  [ "$(cat "$work/full.status" 2> /dev/null)" = 1 ] || fail "full disk: exit $(cat "$work/full.status")"
  grep -qF "磁盘空间不足" "$work/full.err" || fail "full disk: $(cat "$work/full.err")"
else
  echo "full disk: skipped, no tmpfs can be mounted here (needs root)"
fi

finish "wind-glass"
