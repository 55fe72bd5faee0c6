#!/bin/bash
# norquill-calc window: a 田字 window from a file and from the text form,
# its lines and its JSON against values worked out by hand, DIR/window.json,
# database profiles, the refusals (exit 2), file failures (exit 1) and
# usage errors (exit 64).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

export XDG_DATA_HOME="$work/xdg"
WIND=(--edition 2012 --pressure 500 --terrain B类 --shape 1.0 --height 10 --glass 单片玻璃
      --outer-thickness 6)

# A 田字 window 1800 × 1800 with the profile of the file.
cat > "$work/tian.json" <<'EOF'
{
  "width": 1800,
  "height": 1800,
  "root": {"columns": [900, 900], "parts": [
    {"rows": [900, 900], "parts": [{"pane": {}}, {"pane": {}}]},
    {"rows": [900, 900], "parts": [{"pane": {}}, {"pane": {"glass": "中空玻璃", "inner-thickness": 6}}]}]},
  "profiles": {
    "mullion": {"lb": "铝合金型材", "E": 70000, "fa": 85.5, "Ix": 45.06, "Wx": 11.26, "tau": 49.6, "t": 2, "Ss": 6.79},
    "transom": {"lb": "铝合金型材", "E": 70000, "fa": 85.5, "Ix": 45.06, "Wx": 11.26, "tau": 49.6, "t": 2, "Ss": 6.79}
  }
}
EOF

capture tian window --out "$work/out" --elevation "$work/tian.json" "${WIND[@]}"
[ "$status" -eq 0 ] || fail "tian: exit $status: $(cat "$work/tian.err")"
[ -s "$work/tian.err" ] && fail "tian: stderr not empty: $(cat "$work/tian.err")"
# One line per bar and pane in walk order, then the governing ones and the verdict.
cut -d' ' -f1-3 "$work/tian.out" > "$work/tian.heads"
cat > "$work/tian.expected" <<'EOF'
V1 竖梃 L=1800mm
H1 横梃 L=900mm
H2 横梃 L=900mm
G1 玻璃 900×900mm
G2 玻璃 900×900mm
G3 玻璃 900×900mm
G4 玻璃 900×900mm
控制杆件: 竖梃 V1,
窗型校核: 满足
EOF
cmp -s "$work/tian.heads" "$work/tian.expected" || { fail "tian: lines differ"; diff "$work/tian.expected" "$work/tian.heads" >&2; }

capture tian_json window --out "$work/out" --elevation "$work/tian.json" "${WIND[@]}" --json
[ "$status" -eq 0 ] || fail "tian --json: exit $status"
cmp -s "$work/tian_json.out" "$work/out/window.json" || fail "tian: window.json is not the --json output"
# By hand: V1 carries four triangles of 0.2025 m^2 and the two transoms'
# reactions 0.2025 each at mid-span: area 1.215 m^2, f = 1 − 0.2 lg 1.215 /
# 1.4; per unit wk M = 0.3645 kN·m, V = 0.6075 kN. A transom: area 0.405,
# M = 0.06075, V = 0.2025 at wk of f = 1. σ = 1.4 M / Wx, τ = 1.4 V Ss / (Ix t).
# V1 is next to insulating glass (G4): L/150 = 12 mm; H1 next to single: 9 mm.
python3 - "$work/tian_json.out" <<'EOF' || fail "tian: JSON values differ"
import json, math, sys
r = json.load(open(sys.argv[1]))
assert list(r) == ["edition", "wind", "bars", "panes", "governing", "ok"], list(r)
assert r["edition"] == "2012"
w = r["wind"]
def wk(area):
    f = 1.0 if area <= 1.0 else 1.0 - 0.2 * math.log10(area) / 1.4
    return w["betaGz"] * w["muz"] * (abs(w["musl"]) * f + 0.2) * w["w0"]
def near(a, b):
    assert abs(a - b) <= 1e-9 * abs(b), (a, b)
bars = {b["id"]: b for b in r["bars"]}
assert [b["id"] for b in r["bars"]] == ["V1", "H1", "H2"]
for b in r["bars"]:
    assert list(b) == ["id", "kind", "span", "supports", "area", "factor", "wk", "M", "V", "u",
                       "sigma", "tau", "limit", "checks"], list(b)
    assert [c["name"] for c in b["checks"]] == ["member-strength", "member-shear", "member-deflection"]
v1, h1, h2 = bars["V1"], bars["H1"], bars["H2"]
assert v1["kind"] == "mullion" and h1["kind"] == "transom"
assert v1["supports"] == ["frame", "frame"] and h1["supports"] == ["frame", "V1"] and h2["supports"] == ["V1", "frame"]
near(v1["area"], 1.215)
near(v1["wk"], wk(1.215))
near(v1["M"], wk(1.215) * 0.3645)
near(v1["V"], wk(1.215) * 0.6075)
Ix, Wx, Ss = 45.060001373291016, 11.260000228881836, 6.789999961853027  # the single cells
near(v1["sigma"], 1.4 * v1["M"] * 1000 / Wx)
near(v1["tau"], 1.4 * v1["V"] * Ss * 100 / (Ix * 2))
near(v1["limit"], 12.0)
near(h1["area"], 0.405)
near(h1["M"], wk(0.405) * 0.06075)
near(h1["limit"], 9.0)
assert [p["id"] for p in r["panes"]] == ["G1", "G2", "G3", "G4"]
assert r["panes"][3]["checks"][1]["pane"] == 2  # the insulating unit's inner pane
assert r["governing"]["mullion"] == "V1" and r["governing"]["transom"] == "H1"
assert r["ok"] is True
EOF

# The text form (with ×), the profiles from the database; a file holding
# the text form with its line break reads the same.
db="$XDG_DATA_HOME/norquill/wind.db"
capture text window --out "$work/text" --elevation '1800×1800 C900/900(R900/900(G;G);R900/900(G;G))' \
  "${WIND[@]}" --mullion-profile-id 7 --transom-profile-id 7 --json
[ "$status" -eq 0 ] || fail "text form: exit $status: $(cat "$work/text.err")"
printf '1800x1800 C900/900(R900/900(G;G);R900/900(G;G))\n' > "$work/tian.txt"
capture text_file window --out "$work/text2" --elevation "$work/tian.txt" "${WIND[@]}" \
  --mullion-profile-id 7 --transom-profile-id 7 --db "$db" --json
[ "$status" -eq 0 ] || fail "text file: exit $status: $(cat "$work/text_file.err")"
cmp -s "$work/text.out" "$work/text_file.out" || fail "text form and its file differ"

# By GB 55001-2021 the safety-glass check of each pane, the sill of the
# outline: G2's glass bottom is 300 mm above the floor.
capture e55001 window --out "$work/g" --elevation "$work/tian.json" "${WIND[@]/2012/55001}" \
  --storeys 3 --sill 300 --opening 固定 --json
[ "$status" -eq 0 ] || fail "55001: exit $status: $(cat "$work/e55001.err")"
python3 - "$work/e55001.out" <<'EOF' || fail "55001: JSON differs"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["edition"] == "55001" and r["designFactors"]["gammaW"] == 1.5
g2 = r["panes"][1]
assert g2["checks"][-1]["name"] == "safety-glass" and g2["checks"][-1]["ok"] is False
assert r["panes"][0]["checks"][-1]["ok"] is True
assert r["ok"] is False and r["governing"]["pane"] == "G2"
EOF

# refused NAME TEXT ARGS...: exit 2, the message on stderr, no window.json.
refused() {
  local name=$1 text=$2
  shift 2
  capture "$name" window --out "$work/r-$name" "$@"
  [ "$status" -eq 2 ] || fail "$name: exit $status, not 2"
  grep -qF "$text" "$work/$name.err" || fail "$name: message: $(cat "$work/$name.err")"
  [ -e "$work/r-$name/window.json" ] && fail "$name: window.json written"
}
refused sizes '分格“根→第2列”的各行高之和1790mm与其高1800mm不符' \
  --elevation '1800x1800 C900/900(R900/900(G;G);R900/890(G;G))' "${WIND[@]}" --mullion-profile-id 7 --transom-profile-id 7
refused no_profile '横梃H1没有型材' --elevation '1800x1800 R900/900(G;G)' "${WIND[@]}" --mullion-profile-id 7
refused no_row '竖梃的型材: 数据库中没有序号为99999的型材' --elevation '1800x1800 C900/900(G;G)' "${WIND[@]}" \
  --mullion-profile-id 99999
refused grammar '应为“;”或“)”' --elevation '1800x1800 C900/900(G;G' "${WIND[@]}"
refused wind '“体型系数”不能为0' --elevation '1800x1800 C900/900(G;G)' "${WIND[@]/1.0/0}" --mullion-profile-id 7
refused opening '玻璃G1(分格“根→第1列”)没有“开启方式”' --elevation '1800x1800 C900/900(G;G)' \
  "${WIND[@]/2012/55001}" --storeys 3 --sill 300 --mullion-profile-id 7
refused small '(玻璃G2)的尺寸80×1800mm小于100mm' --elevation '1800x1800 C1720/80(G;G)' "${WIND[@]}" --mullion-profile-id 7

# A file that cannot be read: exit 1.
mkdir -p "$work/folder.json"
capture folder window --out "$work/f" --elevation "$work/folder.json" "${WIND[@]}"
[ "$status" -eq 1 ] || fail "folder: exit $status, not 1"
grep -qF '无法读取分格文件' "$work/folder.err" || fail "folder: message: $(cat "$work/folder.err")"

# usage NAME TEXT ARGS...: exit 64.
usage() {
  local name=$1 text=$2
  shift 2
  capture "$name" window "$@"
  [ "$status" -eq 64 ] || fail "$name: exit $status, not 64"
  grep -qF -- "$text" "$work/$name.err" || fail "$name: message: $(head -1 "$work/$name.err")"
}
usage no_edition '缺少选项 --edition' --out "$work/u" --elevation '1000x1000 G' --pressure 500 --shape 1 --height 10
usage edition_2001 'window 只用于 --edition 2012 或 55001' --out "$work/u" --elevation '1000x1000 G' \
  --edition 2001 --pressure 500 --shape 1 --height 10
usage width '未知选项: --width' --out "$work/u" --elevation '1000x1000 G' "${WIND[@]}" --width 900
usage twice '分格已给出竖梃的型材' --out "$work/u" --elevation "$work/tian.json" "${WIND[@]}" --mullion-profile-id 7
usage bad_id '--mullion-profile-id 须为型材的序号' --out "$work/u" --elevation '1800x1800 C900/900(G;G)' "${WIND[@]}" \
  --mullion-profile-id 7x
usage no_sill '缺少选项 --sill' --out "$work/u" --elevation '1000x1000 G' "${WIND[@]/2012/55001}" --storeys 3
usage storeys_2012 '选项 --storeys 只用于 --edition 55001' --out "$work/u" --elevation '1000x1000 G' "${WIND[@]}" --storeys 3
usage db_unused '选项 --db 只用于数据库中的型材' --out "$work/u" --elevation "$work/tian.json" "${WIND[@]}" --db "$db"
usage limit '选项 --limit 只能取 jgj214 或 jgj102' --out "$work/u" --elevation '1000x1000 G' "${WIND[@]}" --limit x

finish "window"
