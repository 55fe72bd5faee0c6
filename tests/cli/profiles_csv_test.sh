#!/bin/bash
# norquill-calc profiles export / import: the table to a CSV file and back;
# bad rows and existing profiles refused with exit 2 and the table as it
# was; --update replaces an existing profile's values.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
export XDG_DATA_HOME="$work/xdg" HOME="$work/home"
db="$work/wind.db"
count() { sqlite3 "$db" 'SELECT count(*) FROM xck'; }

"$NORQUILL_CALC" profiles list > /dev/null || fail "seeding: exit $?"
cp "$work/xdg/norquill/wind.db" "$db"

capture export profiles export "$work/out.csv" --db "$db"
[ "$status" -eq 0 ] || fail "export: exit $status: $(cat "$work/export.err")"
head -c 3 "$work/out.csv" | cmp -s - <(printf '\xef\xbb\xbf') || fail "export: no byte-order mark"
[ "$(wc -l < "$work/out.csv")" -eq 25 ] || fail "export: $(wc -l < "$work/out.csv") lines"
grep -q $'^铝合金型材,6063-T5 矩形管,50×30×1.4,70000,85.5,7.42,2.97,49.6,2.8,1.8,铝合金\r$' "$work/out.csv" ||
  fail "export: first profile line missing"

# Into an empty table: the same rows, in the same order.
"$NORQUILL_CALC" profiles list --db "$db" | cut -f2- > "$work/before.txt"
sqlite3 "$db" 'DELETE FROM xck'
capture import profiles import "$work/out.csv" --db "$db"
[ "$status" -eq 0 ] || fail "import: exit $status: $(cat "$work/import.err")"
grep -q '已导入 24 个型材(新增 24 个,更新 0 个)' "$work/import.out" || fail "import: $(cat "$work/import.out")"
"$NORQUILL_CALC" profiles list --db "$db" | cut -f2- > "$work/after.txt"
cmp -s "$work/before.txt" "$work/after.txt" || fail "round trip: rows differ"

# Again: every row exists now; a conflict each, nothing changed.
capture again profiles import "$work/out.csv" --db "$db"
[ "$status" -eq 2 ] || fail "conflicts: exit $status"
[ "$(grep -c '已在型材库中' "$work/again.err")" -eq 24 ] || fail "conflicts: $(head -3 "$work/again.err")"
[ "$(count)" -eq 24 ] || fail "conflicts: table changed"

# --update: the existing profile takes the file's values.
printf '类别,系列,代号,E,fa,Ix,Wx,tau,t,Ss\n铝合金型材,6063-T5 矩形管,50×30×1.4,70000,85.5,7.5,3,49.6,2.8,1.9\n' > "$work/one.csv"
capture update profiles import "$work/one.csv" --db "$db" --update
[ "$status" -eq 0 ] && grep -q '更新 1 个' "$work/update.out" || fail "--update: exit $status"
[ "$(sqlite3 "$db" "SELECT Ix FROM xck WHERE dh = '50×30×1.4' AND xl = '6063-T5 矩形管'")" = "7.5" ] ||
  fail "--update: value not replaced"

# --skip-existing: the existing profile keeps its values, the new one is
# added; with --update as well the command is refused unused.
printf '类别,系列,代号,E,fa,Ix,Wx,tau,t,Ss\n铝合金型材,6063-T5 矩形管,50×30×1.4,70000,85.5,9,3,49.6,2.8,1.9\n跳过,系列,S1,70000,85.5,7.5,3,49.6,2.8,1.9\n' > "$work/skip.csv"
capture skip profiles import "$work/skip.csv" --db "$db" --skip-existing
[ "$status" -eq 0 ] || fail "--skip-existing: exit $status: $(cat "$work/skip.err")"
grep -qF '已导入 1 个型材(新增 1 个,更新 0 个,跳过已有 1 个)' "$work/skip.out" || fail "--skip-existing: $(cat "$work/skip.out")"
[ "$(sqlite3 "$db" "SELECT Ix FROM xck WHERE dh = '50×30×1.4' AND xl = '6063-T5 矩形管'")" = "7.5" ] ||
  fail "--skip-existing: existing value replaced"
[ "$(count)" -eq 25 ] || fail "--skip-existing: $(count) rows"
capture both profiles import "$work/skip.csv" --db "$db" --skip-existing --update
[ "$status" -eq 64 ] || fail "--update with --skip-existing: exit $status"
grep -qF -- '--update 与 --skip-existing 只能选一个' "$work/both.err" || fail "both: $(cat "$work/both.err")"
[ "$(count)" -eq 25 ] || fail "both: table changed"
sqlite3 "$db" "DELETE FROM xck WHERE lb = '跳过'"

# A bad row: its message, exit 2, nothing imported.
printf '类别,系列,代号,E,fa,Ix,Wx,tau,t,Ss\n新,新,1,70000,85.5,7.5,3,49.6,2.8,1.9\n新,新,2,x,85.5,7.5,3,49.6,2.8,1.9\n' > "$work/bad.csv"
capture bad profiles import "$work/bad.csv" --db "$db"
[ "$status" -eq 2 ] || fail "bad row: exit $status"
grep -qF '第 3 行“弹性模量(N/mm^2)”: “x”不是数字' "$work/bad.err" || fail "bad row: $(cat "$work/bad.err")"
[ "$(count)" -eq 24 ] || fail "bad row: table changed"

# An export onto the database in use (by any name of it), its journal, or
# onto something that is not a regular file: refused, the database intact.
sum=$(md5sum < "$db")
ln -s "$db" "$work/link.db"
ln "$db" "$work/hard.db"
for target in "$db" "$work/link.db" "$work/hard.db"; do
  capture ontodb profiles export "$target" --db "$db"
  [ "$status" -eq 1 ] || fail "export onto $target: exit $status"
  grep -qF "不能导出到“$target”:这是正在使用的型材数据库文件" "$work/ontodb.err" ||
    fail "export onto $target: $(cat "$work/ontodb.err")"
done
[ "$(md5sum < "$db")" = "$sum" ] && [ "$(count)" -eq 24 ] || fail "export onto the database changed it"
mkfifo "$work/fifo"
mkdir "$work/folder.csv"
for target in "$work/fifo" "$work/folder.csv"; do
  capture special profiles export "$target" --db "$db"
  [ "$status" -eq 1 ] || fail "export onto $target: exit $status"
  grep -qF "不能导出到“$target”:这" "$work/special.err" || fail "export onto $target: $(cat "$work/special.err")"
done
[ -p "$work/fifo" ] || fail "export replaced a pipe"

# Names a spreadsheet would take for formulas: exported as text (a leading
# '), numbers as numbers, and imported back as they were.
sqlite3 "$db" "INSERT INTO xck (lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss) VALUES
  ('=cmd|'' /C calc''!A0', '-系列', '@1', 70000, 85.5, 7.42, 2.97, 49.6, 2.8, 1.8)"
capture formula profiles export "$work/formula.csv" --db "$db"
[ "$status" -eq 0 ] || fail "export of formula names: exit $status"
grep -qF $'\'=cmd|\' /C calc\'!A0,\'-系列,\'@1,70000,85.5,7.42,2.97,49.6,2.8,1.8,\r' "$work/formula.csv" ||
  fail "formula names exported as: $(tail -1 "$work/formula.csv")"
"$NORQUILL_CALC" profiles list --db "$db" | cut -f2- > "$work/formula-before.txt"
sqlite3 "$db" 'DELETE FROM xck'
capture reimport profiles import "$work/formula.csv" --db "$db"
[ "$status" -eq 0 ] || fail "import of formula names: exit $status: $(cat "$work/reimport.err")"
"$NORQUILL_CALC" profiles list --db "$db" | cut -f2- > "$work/formula-after.txt"
cmp -s "$work/formula-before.txt" "$work/formula-after.txt" || fail "formula names: round trip differs"
grep -qF $'=cmd|\' /C calc\'!A0\t-系列\t@1\t' "$work/formula-after.txt" || fail "formula names: $(tail -1 "$work/formula-after.txt")"

capture nofile profiles import "$work/none.csv" --db "$db"
[ "$status" -eq 1 ] || fail "missing file: exit $status"
capture usage profiles import --db "$db"
[ "$status" -eq 64 ] || fail "no file word: exit $status"

finish "profiles import/export"
