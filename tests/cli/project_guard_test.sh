#!/bin/bash
# norquill-calc project import-csv and batch against races and hostile
# files: the project's lock (two imports at once both keep their types, an
# import waits for another program's change, a project held too long is
# refused), a project file with a key given twice or nested too deep.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
export XDG_DATA_HOME="$work/xdg"

# schedule FILE PREFIX N: N plain types PREFIX1 … PREFIXN.
schedule() {
  {
    echo "id,edition,pressure,shape,height,width,glass-height"
    for i in $(seq 1 "$3"); do echo "$2$i,2001,350,1.5,20,1200,1500"; done
  } > "$1"
}
ids() { grep -o '"id": "[^"]*"' "$1" | sort | tr '\n' ' '; }
schedule "$work/a.csv" A 20
schedule "$work/b.csv" B 20
schedule "$work/x.csv" X 1

# Two imports into one project at once: both succeed, and the project holds
# the types of both.
for round in 1 2 3 4 5 6; do
  p="$work/both$round.nqp"
  "$NORQUILL_CALC" project import-csv "$p" "$work/a.csv" > "$work/a$round.out" 2>&1 &
  first=$!
  "$NORQUILL_CALC" project import-csv "$p" "$work/b.csv" > "$work/b$round.out" 2>&1
  second=$?
  wait "$first" || fail "round $round: first import: $(cat "$work/a$round.out")"
  [ "$second" -eq 0 ] || fail "round $round: second import: $(cat "$work/b$round.out")"
  [ "$(grep -c '"id": "[AB]' "$p")" -eq 40 ] || fail "round $round: types $(ids "$p")"
  [ -e "$p.lock" ] && fail "round $round: lock file left"
done

# Another program holds the project while it replaces it: the import waits
# for it and adds its types to the new file, not to the old one.
capture x project import-csv "$work/other.nqp" "$work/x.csv"
capture start project import-csv "$work/held.nqp" "$work/b.csv"
(
  flock 9
  touch "$work/holding"
  sleep 1.5
  cp "$work/other.nqp" "$work/held.nqp"
) 9> "$work/held.nqp.lock" &
holder=$!
for _ in $(seq 1 100); do [ -e "$work/holding" ] && break; sleep 0.05; done
capture waited project import-csv "$work/held.nqp" "$work/a.csv"
wait "$holder"
[ "$status" -eq 0 ] || fail "import after the holder: exit $status: $(cat "$work/waited.err")"
expected=$(printf '"id": "%s"\n' X1 A{1..20} | sort | tr '\n' ' ')
[ "$(ids "$work/held.nqp")" = "$expected" ] || fail "import after the holder: $(ids "$work/held.nqp")"

# Held for longer than the import waits: refused, the project unchanged.
cp "$work/held.nqp" "$work/held.before"
exec 9> "$work/held.nqp.lock"
flock 9
capture refused project import-csv "$work/held.nqp" "$work/b.csv"
exec 9>&-
[ "$status" -eq 1 ] || fail "held project: exit $status"
grep -q "项目文件“$work/held.nqp”正由另一个程序.*使用" "$work/refused.err" ||
  fail "held project: $(cat "$work/refused.err")"
grep -q "未导入任何窗型" "$work/refused.err" || fail "held project: $(cat "$work/refused.err")"
cmp -s "$work/held.nqp" "$work/held.before" || fail "held project changed"

# A key given twice: refused by name (the library would keep the last one
# and the next save drop the first), and the file is not overwritten.
head='{"format": "norquill-project", "version": 1, '
echo "$head"'"types": [{"id": "C1", "height": "20"}], "types": [{"id": "C2"}]}' > "$work/twice.nqp"
cp "$work/twice.nqp" "$work/twice.before"
for command in "batch $work/twice.nqp --out $work/out-twice" "project import-csv $work/twice.nqp $work/a.csv"; do
  # shellcheck disable=SC2086
  capture twice $command
  [ "$status" -eq 1 ] || fail "$command: exit $status"
  grep -q "顶层对象中键“types”出现了两次" "$work/twice.err" || fail "$command: $(cat "$work/twice.err")"
done
cmp -s "$work/twice.nqp" "$work/twice.before" || fail "project with a key twice overwritten"

# 100,000 levels of nesting (200 KB): refused with its reason, no crash.
{
  printf '%s"types": [], "x": ' "$head"
  head -c 100000 /dev/zero | tr '\0' '['
  head -c 100000 /dev/zero | tr '\0' ']'
  echo '}'
} > "$work/deep.nqp"
for command in "batch $work/deep.nqp --out $work/out-deep" "project import-csv $work/deep.nqp $work/a.csv"; do
  # shellcheck disable=SC2086
  capture deep $command
  [ "$status" -eq 1 ] || fail "$command: exit $status: $(tail -c 300 "$work/deep.err")"
  grep -q "嵌套超过64层" "$work/deep.err" || fail "$command: $(tail -c 300 "$work/deep.err")"
done

# A batch while another one writes into the folder: refused, the folder as
# it was.
schedule "$work/m.csv" M 3
capture m project import-csv "$work/m.nqp" "$work/m.csv"
capture batch1 batch "$work/m.nqp" --out "$work/out"
[ "$status" -eq 0 ] || fail "batch: exit $status: $(cat "$work/batch1.err")"
cp -r "$work/out" "$work/out.before"
exec 9> "$work/out/.norquill-batch.lock"
flock 9
capture busy batch "$work/m.nqp" --out "$work/out"
exec 9>&-
[ "$status" -eq 1 ] || fail "second batch: exit $status"
grep -q "输出文件夹“$work/out”正由另一次批量校核.*使用" "$work/busy.err" ||
  fail "second batch: $(cat "$work/busy.err")"
diff -r -x .norquill-batch.lock "$work/out" "$work/out.before" > /dev/null || fail "second batch changed the folder"

# A batch killed while it writes: no summary stands beside reports newer
# than itself (the old one described the run before).
{
  echo "id,edition,pressure,shape,height,width,glass-height"
  for i in $(seq 1 3000); do echo "K$i,2001,350,1.5,20,1200,1500"; done
} > "$work/k.csv"
capture k project import-csv "$work/k.nqp" "$work/k.csv"
capture k1 batch "$work/k.nqp" --out "$work/out-k"
[ "$status" -eq 0 ] || fail "batch of 3000: exit $status"
sed -i 's/"height": "20"/"height": "60"/' "$work/k.nqp"
sleep 0.05  # the new reports' times differ from the old summary's
"$NORQUILL_CALC" batch "$work/k.nqp" --out "$work/out-k" > /dev/null 2>&1 &
killed=$!
sleep 0.3
kill -9 "$killed" 2> /dev/null
wait "$killed" 2> /dev/null
if [ -e "$work/out-k/summary.csv" ]; then
  newer=$(find "$work/out-k" -name fy.qvr -newer "$work/out-k/summary.csv" | head -3)
  [ -z "$newer" ] || fail "killed batch: reports newer than summary.csv beside it: $newer"
fi

# A type's folder that is a link out of the output folder: the type is
# refused by name and nothing is written or removed through the link.
mkdir "$work/elsewhere"
echo "not a report of this batch" > "$work/elsewhere/fy.qvr"
rm -r "$work/out/M2"
ln -s "$work/elsewhere" "$work/out/M2"
capture linked batch "$work/m.nqp" --out "$work/out"
[ "$status" -eq 2 ] || fail "linked folder: exit $status"
grep -q "^norquill-calc: M2: 编号: 输出文件夹中的“M2”是符号链接" "$work/linked.err" ||
  fail "linked folder: $(cat "$work/linked.err")"
[ "$(cat "$work/elsewhere/fy.qvr")" = "not a report of this batch" ] || fail "report written through a link"
[ -e "$work/out/M3/fy.qvr" ] || fail "M3 not computed beside the linked M2"

# An id that is the name of the batch's own file.
printf 'id,pressure,shape,height,width,glass-height\nsummary.csv,350,1.5,20,1200,1500\n' > "$work/own.csv"
capture own project import-csv "$work/own.nqp" "$work/own.csv"
[ "$status" -eq 2 ] || fail "id summary.csv: exit $status"
grep -q "第2行“id”: “summary.csv”编号不能是“summary.csv”" "$work/own.err" || fail "id summary.csv: $(cat "$work/own.err")"

# A name a spreadsheet would run as a formula: the schedule's guard mark is
# taken off on import, and summary.csv writes the name as text again.
printf '%s\n' "id,name,edition,pressure,shape,height,width,glass-height" \
  "F1,'=cmd|' /C calc'!A0,2001,350,1.5,20,1200,1500" "F2,-1层窗,2001,350,1.5,20,1200,1500" > "$work/formula.csv"
capture formula project import-csv "$work/formula.nqp" "$work/formula.csv"
[ "$status" -eq 0 ] || fail "formula names: exit $status: $(cat "$work/formula.err")"
grep -qF '"name": "=cmd|'"'"' /C calc'"'"'!A0"' "$work/formula.nqp" || fail "formula name kept its mark: $(grep name "$work/formula.nqp")"
capture formula-batch batch "$work/formula.nqp" --out "$work/out-formula"
grep -qF $'\r\nF1,\'=cmd|\' /C calc\'!A0,1,' "$work/out-formula/summary.csv" || fail "summary.csv: $(cat "$work/out-formula/summary.csv")"
grep -qF $'\r\nF2,\'-1层窗,1,' "$work/out-formula/summary.csv" || fail "summary.csv: $(cat "$work/out-formula/summary.csv")"

finish "project guards"
