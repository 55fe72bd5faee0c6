#!/bin/bash
# norquill-calc profiles list: table xck as tab-separated text, from the
# application directory's database (created and seeded on first use) or
# from --db FILE; failures on stderr with exit status 1, files untouched.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The shipped sample library, as the list prints it (columns separated by
# tabs; numbers in their short form, 1.80 as 1.8).
tr '|' '\t' > "$work/expected.txt" <<'TABLE'
ID|lb|xl|dh|E|fa|Ix|Wx|tau|t|Ss|cz
1|铝合金型材|6063-T5 矩形管|50×30×1.4|70000|85.5|7.42|2.97|49.6|2.8|1.8|铝合金
2|铝合金型材|6063-T5 矩形管|50×40×1.6|70000|85.5|10.23|4.09|49.6|3.2|2.42|铝合金
3|铝合金型材|6063-T5 矩形管|60×40×1.6|70000|85.5|15.8|5.27|49.6|3.2|3.16|铝合金
4|铝合金型材|6063-T5 矩形管|60×50×2.0|70000|85.5|22.68|7.56|49.6|4|4.47|铝合金
5|铝合金型材|6063-T5 矩形管|70×40×1.8|70000|85.5|25.53|7.29|49.6|3.6|4.44|铝合金
6|铝合金型材|6063-T5 矩形管|70×50×2.0|70000|85.5|32.71|9.35|49.6|4|5.58|铝合金
7|铝合金型材|6063-T5 矩形管|80×50×2.0|70000|85.5|45.06|11.26|49.6|4|6.79|铝合金
8|铝合金型材|6063-T5 矩形管|90×50×2.0|70000|85.5|59.93|13.32|49.6|4|8.1|铝合金
9|铝合金型材|6063-T5 矩形管|100×50×2.5|70000|85.5|95.15|19.03|49.6|5|11.73|铝合金
10|铝合金型材|6063-T5 矩形管|120×60×3.0|70000|85.5|197.31|32.88|49.6|6|20.28|铝合金
11|铝合金型材|6063-T6 矩形管|50×30×1.4|70000|140|7.42|2.97|81.2|2.8|1.8|铝合金
12|铝合金型材|6063-T6 矩形管|50×40×1.6|70000|140|10.23|4.09|81.2|3.2|2.42|铝合金
13|铝合金型材|6063-T6 矩形管|60×40×1.6|70000|140|15.8|5.27|81.2|3.2|3.16|铝合金
14|铝合金型材|6063-T6 矩形管|60×50×2.0|70000|140|22.68|7.56|81.2|4|4.47|铝合金
15|铝合金型材|6063-T6 矩形管|70×40×1.8|70000|140|25.53|7.29|81.2|3.6|4.44|铝合金
16|铝合金型材|6063-T6 矩形管|70×50×2.0|70000|140|32.71|9.35|81.2|4|5.58|铝合金
17|铝合金型材|6063-T6 矩形管|80×50×2.0|70000|140|45.06|11.26|81.2|4|6.79|铝合金
18|铝合金型材|6063-T6 矩形管|90×50×2.0|70000|140|59.93|13.32|81.2|4|8.1|铝合金
19|铝合金型材|6063-T6 矩形管|100×50×2.5|70000|140|95.15|19.03|81.2|5|11.73|铝合金
20|铝合金型材|6063-T6 矩形管|120×60×3.0|70000|140|197.31|32.88|81.2|6|20.28|铝合金
21|钢型材|Q235 矩形钢管|60×40×3|206000|215|27.39|9.13|125|6|5.61|钢
22|钢型材|Q235 矩形钢管|80×40×3|206000|215|55.85|13.96|125|6|8.73|钢
23|钢型材|Q235 矩形钢管|100×50×4|206000|215|144.13|28.83|125|8|18.06|钢
24|钢型材|Q235 矩形钢管|120×60×4|206000|215|255.2|42.53|125|8|26.46|钢
TABLE

# First start without a portable install: the per-user folder is made,
# with the seeded database and Temp/.
export XDG_DATA_HOME="$work/xdg" HOME="$work/home"
"$NORQUILL_CALC" profiles list > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ "$status" -eq 0 ] || fail "first list: exit $status: $(cat "$work/err.txt")"
cmp -s "$work/out.txt" "$work/expected.txt" || {
  fail "first list: output differs"
  diff "$work/expected.txt" "$work/out.txt" >&2
}
appdir="$work/xdg/norquill"
[ -f "$appdir/wind.db" ] || fail "no $appdir/wind.db"
[ -d "$appdir/Temp" ] || fail "no $appdir/Temp"
[ -e "$work/home" ] && fail "HOME used although XDG_DATA_HOME is set"

# Listing reads only: a second run prints the same and leaves the file.
cp "$appdir/wind.db" "$work/before.db"
"$NORQUILL_CALC" profiles list > "$work/out2.txt" || fail "second list: exit $?"
cmp -s "$work/out2.txt" "$work/expected.txt" || fail "second list: output differs"
cmp -s "$appdir/wind.db" "$work/before.db" || fail "listing changed wind.db"

# --db FILE names the database directly.
"$NORQUILL_CALC" profiles list --db "$work/before.db" > "$work/out3.txt" || fail "--db: exit $?"
cmp -s "$work/out3.txt" "$work/expected.txt" || fail "--db: output differs"
"$NORQUILL_CALC" profiles list --db="$work/before.db" > "$work/out4.txt" || fail "--db=: exit $?"
cmp -s "$work/out4.txt" "$work/expected.txt" || fail "--db=: output differs"

# Without XDG_DATA_HOME: ~/.local/share/norquill.
env -u XDG_DATA_HOME HOME="$work/home" "$NORQUILL_CALC" profiles list > /dev/null ||
  fail "list with HOME only: exit $?"
[ -f "$work/home/.local/share/norquill/wind.db" ] || fail "no wind.db under HOME"

# A portable install: the program's folder holds wind.db and is writable.
mkdir "$work/portable" "$work/xdg2"
cp "$NORQUILL_CALC" "$work/portable/norquill-calc"
cp "$work/before.db" "$work/portable/wind.db"
XDG_DATA_HOME="$work/xdg2" "$work/portable/norquill-calc" profiles list > "$work/out5.txt" ||
  fail "portable list: exit $?"
cmp -s "$work/out5.txt" "$work/expected.txt" || fail "portable list: output differs"
[ -d "$work/portable/Temp" ] || fail "portable install got no Temp/"
[ -e "$work/xdg2/norquill" ] && fail "portable install used the per-user folder"

# A missing file is reported, not created.
"$NORQUILL_CALC" profiles list --db "$work/missing.db" > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "missing file: exit $status"
grep -qF "数据库文件不存在: $work/missing.db" "$work/err.txt" || fail "missing file: $(cat "$work/err.txt")"
[ -s "$work/out.txt" ] && fail "missing file: something printed on stdout"
[ -e "$work/missing.db" ] && fail "missing file was created"

# A corrupt file is reported and left byte for byte.
head -c 5000 /dev/urandom > "$work/corrupt.db"
cp "$work/corrupt.db" "$work/corrupt.copy"
"$NORQUILL_CALC" profiles list --db "$work/corrupt.db" > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "corrupt file: exit $status"
grep -qF "数据库文件已损坏或不是数据库文件" "$work/err.txt" || fail "corrupt file: $(cat "$work/err.txt")"
cmp -s "$work/corrupt.db" "$work/corrupt.copy" || fail "corrupt file was changed"
ls "$work" | grep -q '^corrupt.db-' && fail "journal left beside the corrupt file"

# Usage errors.
for args in "profiles" "profiles show" "profiles list --bogus" "profiles list --db" "profiles list extra"; do
  # shellcheck disable=SC2086
  "$NORQUILL_CALC" $args > /dev/null 2>&1
  status=$?
  [ "$status" -eq 64 ] || fail "'$args': exit $status, expected 64"
done

# An empty --db names no file: a usage error, not a failed open.
"$NORQUILL_CALC" profiles list --db "" > /dev/null 2> "$work/err.txt"
status=$?
[ "$status" -eq 64 ] || fail "empty --db: exit $status, expected 64"
grep -qF "选项 --db 的取值为空" "$work/err.txt" || fail "empty --db: $(cat "$work/err.txt")"

# Standard output that cannot be written is reported.
"$NORQUILL_CALC" profiles list --db "$work/before.db" > /dev/full 2> "$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "full stdout: exit $status, expected 1"
[ -s "$work/err.txt" ] || fail "full stdout: no message"

finish "profiles list"
