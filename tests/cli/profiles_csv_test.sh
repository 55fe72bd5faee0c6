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
grep -q $'^铝合金型材,6063-T5 矩形管,50×30×1.4,70000,85.5,7.42,2.97,49.6,2.8,1.8\r$' "$work/out.csv" ||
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

# A bad row: its message, exit 2, nothing imported.
printf '类别,系列,代号,E,fa,Ix,Wx,tau,t,Ss\n新,新,1,70000,85.5,7.5,3,49.6,2.8,1.9\n新,新,2,x,85.5,7.5,3,49.6,2.8,1.9\n' > "$work/bad.csv"
capture bad profiles import "$work/bad.csv" --db "$db"
[ "$status" -eq 2 ] || fail "bad row: exit $status"
grep -qF '第 3 行“弹性模量(N/mm^2)”: “x”不是数字' "$work/bad.err" || fail "bad row: $(cat "$work/bad.err")"
[ "$(count)" -eq 24 ] || fail "bad row: table changed"

capture nofile profiles import "$work/none.csv" --db "$db"
[ "$status" -eq 1 ] || fail "missing file: exit $status"
capture usage profiles import --db "$db"
[ "$status" -eq 64 ] || fail "no file word: exit $status"

finish "profiles import/export"
