#!/bin/bash
# norquill-calc project import-csv and batch: a 20-type schedule imported,
# every report of the batch byte for byte what wind-glass and member write
# for the same inputs; summary.csv; refusals that do not stop the others;
# exit statuses.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
# The application directory (and its database, for the profile numbers).
export XDG_DATA_HOME="$work/xdg"
schedule="$here/data/schedule20.csv"

capture import project import-csv "$work/p.nqp" "$schedule"
[ "$status" -eq 0 ] || fail "import: exit $status: $(cat "$work/import.err")"
grep -q "已导入 20 个窗型(新增 20 个,更新 0 个)" "$work/import.out" || fail "import: $(cat "$work/import.out")"

capture batch batch "$work/p.nqp" --out "$work/out"
[ "$status" -eq 0 ] || fail "batch: exit $status: $(cat "$work/batch.err")"
[ -s "$work/batch.err" ] && fail "batch: stderr not a terminal, yet: $(cat "$work/batch.err")"

capture json batch "$work/p.nqp" --out "$work/out-json" --json
[ "$status" -eq 0 ] || fail "batch --json: exit $status: $(cat "$work/json.err")"
[ "$(head -c 8 "$work/json.out")" = '[{"id":"' ] || fail "batch --json: $(head -c 80 "$work/json.out")"

# Every type again through the single commands, its options taken from the
# schedule's header (the header names are the options' names).
IFS=, read -r -a header < "$schedule"
types=0 types2012=0
while IFS=, read -r -a cells; do
  id=${cells[0]}
  wind=() vertical=() horizontal=() member=() edition=2001
  for i in "${!header[@]}"; do
    name=${header[$i]} value=${cells[$i]:-}
    [ -n "$value" ] || continue
    # The import takes an edition by its name as well; the commands by year.
    [ "$name" = edition ] && value=${value#GB50009-}
    case $name in
      id | name | count) ;;
      v-*) vertical+=("--${name#v-}" "$value") ;;
      h-*) horizontal+=("--${name#h-}" "$value") ;;
      *) wind+=("--$name" "$value") ;;
    esac
    # A 2012 member check takes the wind options itself.
    case $name in
      edition) [ "$value" = 2001 ] || edition=2012 ;;
      pressure | terrain | shape | height | internal | min075 | min100 | glass)
        member+=("--$name" "$value") ;;
    esac
  done
  if [ "$edition" = 2012 ]; then
    member=(--edition 2012 "${member[@]}")
  else
    member=()
  fi
  single="$work/single/$id"
  capture "wind-$id" wind-glass --out "$single" "${wind[@]}"
  [ "$status" -eq 0 ] || { fail "$id: wind-glass exit $status"; continue; }
  cmp -s "$single/fy.qvr" "$work/out/$id/fy.qvr" || fail "$id: fy.qvr differs"
  capture "wind-json-$id" wind-glass --out "$single" "${wind[@]}" --json
  grep -qF "\"wind-glass\":$(cat "$work/wind-json-$id.out")" "$work/json.out" ||
    fail "$id: wind-glass --json not in the batch's"
  wk=()
  if [ "$edition" = 2001 ]; then
    wk=(--wk "$(sed -n 's/^.*:Wk=\([0-9.]*\)kN\/m^2$/\1/p' "$work/wind-$id.out" | head -1)")
    [ -n "${wk[1]}" ] || fail "$id: no Wk in $(cat "$work/wind-$id.out")"
  fi
  for kind in vertical horizontal; do
    declare -n opts=$kind
    if [ ${#opts[@]} -eq 0 ]; then
      [ -e "$work/out/$id/gj-$kind.qvr" ] && fail "$id: gj-$kind.qvr without a $kind member"
      continue
    fi
    capture "$kind-$id" member --out "$single/$kind" "${wk[@]}" "${member[@]}" "--$kind" "${opts[@]}"
    [ "$status" -eq 0 ] || { fail "$id: member --$kind exit $status: $(cat "$work/$kind-$id.err")"; continue; }
    cmp -s "$single/$kind/gj.qvr" "$work/out/$id/gj-$kind.qvr" || fail "$id: gj-$kind.qvr differs"
    capture "$kind-json-$id" member --out "$single/$kind" "${wk[@]}" "${member[@]}" "--$kind" \
      "${opts[@]}" --json
    grep -qF "\"$kind\":$(cat "$work/$kind-json-$id.out")" "$work/json.out" ||
      fail "$id: member --$kind --json not in the batch's"
  done
  unset -n opts
  types=$((types + 1))
  [ "$edition" = 2012 ] && types2012=$((types2012 + 1))
done < <(tail -n +2 "$schedule")
[ "$types" -eq 20 ] || fail "compared $types types"
[ "$types2012" -eq 6 ] || fail "compared $types2012 types of the 2012 edition"

# The summary: UTF-8 with byte-order mark, a header and a row per type.
summary="$work/out/summary.csv"
[ "$(head -c 3 "$summary" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || fail "summary.csv has no BOM"
[ "$(wc -l < "$summary")" -eq 21 ] || fail "summary.csv: $(wc -l < "$summary") lines"
head -1 "$summary" | grep -q "编号,名称,数量,Wk(kN/m^2),玻璃强度(外片)计算值,玻璃强度(外片)限值,玻璃强度(外片)比值,玻璃强度(外片)结论,玻璃强度(内片)计算值," ||
  fail "summary.csv header: $(head -1 "$summary")"
grep -q "^C2,平开窗,4,1.126,9.734,28.000,0.348,满足,,,," "$summary" || fail "summary.csv: row C2"
# Every number of the summary as the type's result box states it: Wk, and
# each check's 计算值 and 限值 (σw=9.734N/mm^2≤fg=28.000, Du=0.0013≤1/130=0.0077
# 且Umax=2.00≤[U]=20mm; 2.066, not 2.066071), the glass columns in the
# wind-glass box, the member columns in the member's.
python3 - "$summary" "$work" <<'PY' || fail "summary.csv: numbers not as the result boxes state them"
import csv, os, re, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig")))
work = sys.argv[2]
head, bad, cells = rows[0], [], 0
def box(name):
    path = os.path.join(work, name + ".out")
    return open(path, encoding="utf-8").read() if os.path.exists(path) else None
def stated(text, number):
    return re.search(r"[=≤＞]" + re.escape(number) + r"(?![0-9])", text) is not None
for row in rows[1:]:
    id = row[0]
    wind = box("wind-" + id)
    wk = re.search(r"风荷载标准值:Wk=([0-9.]+)kN/m\^2", wind).group(1)
    if row[3] != wk:
        bad.append(f"{id}: Wk {row[3]}, box {wk}")
    for i, caption in enumerate(head):
        if not row[i] or not (caption.endswith("计算值") or caption.endswith("限值")):
            continue
        if caption.startswith("安全玻璃"):
            continue
        kind = "vertical-" if caption.startswith("竖向杆件") else "horizontal-" if caption.startswith("横向杆件") else "wind-"
        text = box(kind + id)
        cells += 1
        if text is None or not stated(text, row[i]):
            bad.append(f"{id}: {caption} {row[i]} not in {kind}{id}.out")
print(f"{cells} cells", file=sys.stderr)
if bad or cells < 100:
    sys.exit("\n".join(bad) or f"only {cells} cells")
PY

# Rows the calculation refuses: the import names them and takes none.
sed -e 's/^C3,固定窗,2,350,A类,1.5,3,/C3,固定窗,2,350,A类,abc,3,/' \
    -e 's/^C10,门联窗,2,400,C类,1.3,12.5,1,0,单片玻璃,800,2000,钢化玻璃,6,,900,2000,1800,,塑钢,38系列,SG-38,70000,85.5,1.5,2.2,12.5,1.0,2.4/C10,门联窗,2,400,C类,1.3,12.5,1,0,单片玻璃,800,2000,钢化玻璃,6,,900,2000,1800,,塑钢,38系列,SG-38,0,85.5,1.5,2.2,12.5,1.0,2.4/' \
    "$schedule" > "$work/refused.csv"
capture import2 project import-csv "$work/refused.nqp" "$work/refused.csv"
[ "$status" -eq 2 ] || fail "import of bad rows: exit $status"
grep -q "第4行“shape”: 参数设定与玻璃校核:“体型系数”不是有效的数字" "$work/import2.err" || fail "import2: $(cat "$work/import2.err")"
grep -q "第11行“v-E”: 竖向杆件:“弹性模量”" "$work/import2.err" || fail "import2: $(cat "$work/import2.err")"
grep -q "未导入任何窗型" "$work/import2.err" || fail "import2: no summary line"
[ -e "$work/refused.nqp" ] && fail "import of bad rows wrote the project"

# A refused type among good ones (typed into the file by hand): named with
# its id, the others computed, no report of an earlier run left for it.
sed -e '0,/"shape": "1.5"/s//"shape": "abc"/' "$work/p.nqp" > "$work/refused.nqp"
grep -q '"shape": "abc"' "$work/refused.nqp" || fail "fixture: no refused type"
capture batch2 batch "$work/refused.nqp" --out "$work/out"
[ "$status" -eq 2 ] || fail "batch with a refused type: exit $status"
grep -q "^norquill-calc: C1: 参数设定与玻璃校核:“体型系数”不是有效的数字" "$work/batch2.err" ||
  fail "batch2 stderr: $(cat "$work/batch2.err")"
[ "$(wc -l < "$work/batch2.err")" -eq 1 ] || fail "batch2: $(cat "$work/batch2.err")"
ls "$work/out/C1"/*.qvr > /dev/null 2>&1 && fail "refused C1 kept its reports"
cmp -s "$work/single/C2/fy.qvr" "$work/out/C2/fy.qvr" || fail "C2 not computed beside the refused C1"
grep -q "^C1,推拉窗,12,,.*拒绝计算:参数设定与玻璃校核:“体型系数”不是有效的数字" "$summary" ||
  fail "summary.csv: refused C1"

# The same schedule saved by Excel as GBK gives the same project.
iconv -f UTF-8 -t GBK "$schedule" > "$work/gbk.csv" || fail "iconv"
capture import-gbk project import-csv "$work/gbk.nqp" "$work/gbk.csv"
[ "$status" -eq 0 ] || fail "GBK import: exit $status: $(cat "$work/import-gbk.err")"
cmp -s <(sed 1,12d "$work/gbk.nqp") <(sed 1,12d "$work/p.nqp") || fail "GBK import differs"

# On a terminal, a progress line on stderr (and nothing of it otherwise).
if command -v script > /dev/null; then
  script -qec "\"$NORQUILL_CALC\" batch \"$work/p.nqp\" --out \"$work/out-tty\"" /dev/null \
    > "$work/tty.out" 2>&1
  grep -q "已校核 20/20 个窗型" "$work/tty.out" || fail "no progress line on a terminal: $(cat "$work/tty.out")"
fi

# A file failure: exit 1.
: > "$work/plain-file"
capture batch3 batch "$work/p.nqp" --out "$work/plain-file"
[ "$status" -eq 1 ] || fail "output folder is a file: exit $status"
capture batch4 batch "$work/missing.nqp" --out "$work/o4"
[ "$status" -eq 1 ] || fail "missing project: exit $status"
grep -q "无法打开项目文件" "$work/batch4.err" || fail "batch4: $(cat "$work/batch4.err")"
capture batch5 batch --out "$work/o5"
[ "$status" -eq 64 ] || fail "no project: exit $status"

finish "batch"
