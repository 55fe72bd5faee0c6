#!/bin/bash
# Window types with an elevation in a project: the schedule's `elevation`
# column imported, the project file of version 2 (a project without one
# stays version 1), the batch's DIR/<id>/window.json byte for byte what
# `window --json` writes for the same inputs, its fy.qvr what `wind-glass`
# writes for the governing pane alone, the summary's member columns those
# of the governing bars, and a bad elevation cell named.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
export XDG_DATA_HOME="$work/xdg"

cat > "$work/plain.csv" <<'EOF'
id,name,edition,pressure,terrain,shape,height,glass,width,glass-height,outer-thickness
P1,单玻,2012,350,B类,-1.4,20,单片玻璃,1200,1500,6
EOF
capture plain project import-csv "$work/plain.nqp" "$work/plain.csv"
[ "$status" -eq 0 ] || fail "plain import: exit $status: $(cat "$work/plain.err")"
grep -q '"version": 1,' "$work/plain.nqp" || fail "a project without an elevation is not version 1"

cat > "$work/s.csv" <<'EOF'
id,name,edition,pressure,terrain,shape,height,glass,outer-thickness,elevation,v-profile-id,h-profile-id
C1,上亮三扇,2012,350,B类,-1.4,20,单片玻璃,6,2400x2100 R600/1500(G;C800/800/800(G;G;G)),7,7
C2,田字,2012,350,B类,1.0,20,单片玻璃,6,1800x1800 C900/900(R900/900(G;G);R900/900(G;G)),7,7
EOF
capture import project import-csv "$work/p.nqp" "$work/s.csv"
[ "$status" -eq 0 ] || fail "import: exit $status: $(cat "$work/import.err")"
grep -q '"version": 2,' "$work/p.nqp" || fail "a project with an elevation is not version 2"
grep -q '"elevation": {' "$work/p.nqp" || fail "the elevation is not in the project file"

capture batch batch "$work/p.nqp" --out "$work/out"
[ "$status" -eq 0 ] || fail "batch: exit $status: $(cat "$work/batch.err")"

# The same windows through the single command.
capture c1 window --out "$work/c1" --edition 2012 --pressure 350 --terrain B类 --shape -1.4 --height 20 \
  --glass 单片玻璃 --outer-thickness 6 --elevation '2400x2100 R600/1500(G;C800/800/800(G;G;G))' \
  --mullion-profile-id 7 --transom-profile-id 7
[ "$status" -eq 0 ] || fail "window C1: exit $status: $(cat "$work/c1.err")"
cmp -s "$work/c1/window.json" "$work/out/C1/window.json" || fail "C1: window.json differs from window's"
capture c2 window --out "$work/c2" --edition 2012 --pressure 350 --terrain B类 --shape 1.0 --height 20 \
  --glass 单片玻璃 --outer-thickness 6 --elevation '1800x1800 C900/900(R900/900(G;G);R900/900(G;G))' \
  --mullion-profile-id 7 --transom-profile-id 7
cmp -s "$work/c2/window.json" "$work/out/C2/window.json" || fail "C2: window.json differs from window's"

# C1's governing pane is G2, 800 × 1500 (its lines say so): fy.qvr is that pane's.
grep -q '控制玻璃: G2' "$work/c1.out" || fail "C1: governing pane: $(tail -2 "$work/c1.out")"
capture g2 wind-glass --out "$work/g2" --edition 2012 --pressure 350 --terrain B类 --shape -1.4 --height 20 \
  --glass 单片玻璃 --outer-thickness 6 --width 800 --glass-height 1500
[ "$status" -eq 0 ] || fail "wind-glass G2: exit $status"
cmp -s "$work/g2/fy.qvr" "$work/out/C1/fy.qvr" || fail "C1: fy.qvr is not the governing pane's"
for f in gj-vertical.qvr gj-horizontal.qvr; do
  [ -e "$work/out/C1/$f" ] && fail "C1: $f written for a type checked by its elevation"
done

# The summary's member columns: C1's governing mullion V1 and transom H1.
python3 - "$work/out/summary.csv" "$work/c1/window.json" <<'EOF' || fail "summary: member columns differ"
import csv, json, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig")))
head, c1 = rows[0], rows[1]
w = json.load(open(sys.argv[2]))
bars = {b["id"]: b for b in w["bars"]}
ratio = lambda b, name: next(c["ratio"] for c in b["checks"] if c["name"] == name)
col = head.index("竖向杆件抗弯强度比值") if "竖向杆件抗弯强度比值" in head else None
strength = [h for h in head if h.startswith("竖向杆件") and h.endswith("比值")]
assert strength, head
assert c1[head.index(strength[0])] == "%.3f" % ratio(bars["V1"], "member-strength"), (strength[0], c1)
transom = [h for h in head if h.startswith("横向杆件") and h.endswith("比值")]
assert c1[head.index(transom[0])] == "%.3f" % ratio(bars["H1"], "member-strength"), (transom[0], c1)
# Their 计算值 and 限值 as the bar's report states them (σ, τ to 3
# decimals, u to 2: "=28.473N/mm^2 ≤ fa=85.500").
import os, re
out = os.path.join(os.path.dirname(sys.argv[1]), "C1")
for prefix, bar in (("竖向杆件", "V1"), ("横向杆件", "H1")):
    text = open(os.path.join(out, "gj-" + bar + ".qvr"), encoding="gbk").read()
    cells = [i for i, h in enumerate(head) if h.startswith(prefix) and h.endswith(("计算值", "限值")) and c1[i]]
    assert len(cells) >= 6, (bar, cells)
    for i in cells:
        assert re.search("=" + re.escape(c1[i]) + "(?![0-9])", text), (bar, head[i], c1[i])
EOF

# The governing bars' derivations beside them: C1's V1 and H1 (GBK, CR LF),
# each ending with what the check leaves out; a bar report of an earlier run
# that this one does not write is removed.
for bar in V1 H1; do
  [ -f "$work/out/C1/gj-$bar.qvr" ] || fail "C1: gj-$bar.qvr missing"
done
kind() { case "$1" in V*) echo 竖梃;; *) echo 横梃;; esac; }
for bar in V1 H1; do
  text=$(iconv -f GBK -t UTF-8 "$work/out/C1/gj-$bar.qvr") || fail "gj-$bar.qvr is not GBK"
  [ "$(printf '%s' "$text" | head -1 | tr -d '\r')" = "$(kind $bar)$bar:" ] || fail "gj-$bar.qvr: first line: $(printf '%s' "$text" | head -1)"
  printf '%s' "$text" | grep -q "$(kind $bar)${bar}校核结论: " || fail "gj-$bar.qvr: no verdict"
  printf '%s' "$text" | tail -1 | grep -q '本计算不包括' || fail "gj-$bar.qvr: no scope line"
  [ "$(grep -c $'\r$' "$work/out/C1/gj-$bar.qvr")" -eq "$(wc -l < "$work/out/C1/gj-$bar.qvr")" ] ||
    fail "gj-$bar.qvr: not CR LF throughout"
done
printf 'old\r\n' > "$work/out/C1/gj-V9.qvr"
printf 'mine\r\n' > "$work/out/C1/gj-notes.qvr"
capture batch2 batch "$work/p.nqp" --out "$work/out"
[ "$status" -eq 0 ] || fail "second batch: exit $status: $(cat "$work/batch2.err")"
[ -e "$work/out/C1/gj-V9.qvr" ] && fail "a stale gj-V9.qvr was left"
[ -e "$work/out/C1/gj-notes.qvr" ] || fail "a file that is no bar report was removed"

# --document: the project's 计算书 (.odt) beside the batch; the governing
# bars' derivations, or with --all-derivations every bar's and pane's.
capture doc batch "$work/p.nqp" --out "$work/out" --document "$work/p.odt"
[ "$status" -eq 0 ] || fail "batch --document: exit $status: $(cat "$work/doc.err")"
if command -v unzip > /dev/null; then
  unzip -p "$work/p.odt" content.xml > "$work/governing.xml" || fail "p.odt: no content.xml"
  capture all batch "$work/p.nqp" --out "$work/out" --document "$work/all.odt" --all-derivations
  [ "$status" -eq 0 ] || fail "batch --all-derivations: exit $status: $(cat "$work/all.err")"
  unzip -p "$work/all.odt" content.xml > "$work/all.xml" || fail "all.odt: no content.xml"
  # The headings of C1's derivations (H1, V1, V2 and G1–G4) and C2's (V1, H1, H2; G1–G4).
  heads() { grep -o '>[竖横]梃[VH][0-9]*:<\|>玻璃G[0-9]*:<' "$1" | tr -d '<>' | tr '\n' ' '; }
  [ "$(heads "$work/governing.xml")" = "竖梃V1: 横梃H1: 竖梃V1: 横梃H1: " ] ||
    fail "governing derivations: $(heads "$work/governing.xml")"
  [ "$(heads "$work/all.xml")" = "横梃H1: 竖梃V1: 竖梃V2: 玻璃G1: 玻璃G2: 玻璃G3: 玻璃G4: 竖梃V1: 横梃H1: 横梃H2: 玻璃G1: 玻璃G2: 玻璃G3: 玻璃G4: " ] ||
    fail "all derivations: $(heads "$work/all.xml")"
fi
capture lone batch "$work/p.nqp" --out "$work/out" --all-derivations
[ "$status" -eq 64 ] || fail "--all-derivations without --document: exit $status, not 64"

# A bad elevation cell is named, nothing imported.
cat > "$work/bad.csv" <<'EOF'
id,pressure,shape,height,edition,elevation
B1,350,1.0,20,2012,2400x2100 C800/800/790(G;G;G)
EOF
capture bad project import-csv "$work/bad.nqp" "$work/bad.csv"
[ "$status" -eq 2 ] || fail "bad elevation: exit $status, not 2"
grep -qF '“elevation”' "$work/bad.err" || fail "bad elevation: column not named: $(cat "$work/bad.err")"
grep -qF '各列宽之和2390mm' "$work/bad.err" || fail "bad elevation: $(cat "$work/bad.err")"
[ -e "$work/bad.nqp" ] && fail "bad elevation: project written"

finish "window batch"
