#!/bin/bash
# Every --json output of norquill-calc (wind-glass and member by every
# edition, window, batch with a refused type, section of every shape)
# against its JSON Schema in docs/schema/; a document that breaks its
# schema is caught; single-precision values are written as the shortest
# text of their float.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
export XDG_DATA_HOME="$work/xdg"
schemas="$here/../../docs/schema"
python=${PYTHON3:-python3}

# json NAME ARGS...: norquill-calc ARGS --json into $work/json/NAME.json.
mkdir -p "$work/json"
json() {
  local name=$1
  shift
  "$NORQUILL_CALC" "$@" --json > "$work/json/$name.json" 2> "$work/json/$name.err"
  local status=$?
  [ "$status" -eq 0 ] || fail "$name: exit $status: $(cat "$work/json/$name.err")"
}
# valid SCHEMA FILE...: the files keep their schema.
valid() {
  local schema=$1
  shift
  "$python" "$here/validate_json.py" "$schemas" "$schema" "$@" || fail "$schema: $* break the schema"
}

wind=(--pressure 350 --terrain B类 --shape 1.5 --height 20 --glass 单片玻璃 --width 1200 --glass-height 1500)
insulating=(--pressure 450 --terrain C类 --shape -1.4 --height 45 --glass 中空玻璃 --width 1500 --glass-height 1800
            --outer-type 钢化玻璃 --outer-thickness 6 --inner-thickness 6)
v55001=(--storeys 12 --opening 外平开 --sill 900 --safety-class 一级 --topography 山峰山坡 --eta 1.2)
profile=(--lb 铝合金 --xl 60 --dh A --E 70000 --fa 85.5 --Ix 45.6 --Wx 11.2 --tau 49.6 --t 1.4 --Ss 7.85)
vertical=(--vertical --wsk1 1200 --wsk2 900 --hsk 2400)
horizontal=(--horizontal --wsk 1500 --hsk 2100 --hsk1 900)

json wg2001 wind-glass --out "$work/r" "${wind[@]}"
json wg2001laminated wind-glass --out "$work/r" "${wind[@]}" --glass 夹层玻璃 --inner-thickness 6
json wg2012 wind-glass --out "$work/r" --edition 2012 "${insulating[@]}"
json wg2012single wind-glass --out "$work/r" --edition 2012 "${wind[@]}" --internal 0 --return-period 100
json wg55001 wind-glass --out "$work/r" --edition 55001 "${insulating[@]}" "${v55001[@]}"
json wg55001flat wind-glass --out "$work/r" --edition 55001 "${wind[@]}" --storeys 3 --opening 固定 --sill 0
valid wind-glass.schema.json "$work"/json/wg*.json

json m2001v member --out "$work/r" --wk 1.105 "${vertical[@]}" "${profile[@]}"
json m2001h member --out "$work/r" --wk 1.105 "${horizontal[@]}" "${profile[@]}"
json m2012v member --out "$work/r" --edition 2012 "${insulating[@]:0:8}" --glass 中空玻璃 "${vertical[@]}" "${profile[@]}"
json m2012h member --out "$work/r" --edition 2012 "${insulating[@]:0:8}" --limit jgj102 "${horizontal[@]}" \
  "${profile[@]}" --material 铝合金
json m55001 member --out "$work/r" --edition 55001 "${insulating[@]:0:8}" --safety-class 一级 \
  "${vertical[@]}" "${profile[@]}"
valid member.schema.json "$work"/json/m*.json

json window window --out "$work/w" --edition 2012 --pressure 350 --terrain B类 --shape -1.4 --height 20 \
  --glass 单片玻璃 --outer-thickness 6 --elevation '2400x2100 R600/1500(G;C800/800/800(G;G;G))' \
  --mullion-profile-id 7 --transom-profile-id 7
json window55001 window --out "$work/w" --edition 55001 --pressure 350 --terrain B类 --shape -1.4 --height 20 \
  --glass 单片玻璃 --outer-thickness 6 --elevation '1500x1800 C750/750(G;G)' --mullion-profile-id 7 \
  --transom-profile-id 7 --storeys 6 --sill 900 --opening 固定
valid window.schema.json "$work"/json/window*.json

json rhs section rhs --h 50 --b 30 --wall 1.4
json ish section ish --h 100 --b 50 --tw 5 --tf 8
json channel section channel --h 100 --b 50 --tw 5 --tf 8
json chs section chs --d 60 --t 2
valid section.schema.json "$work"/json/{rhs,ish,channel,chs}.json

# A batch of every edition, both member kinds and a refused type.
cat > "$work/schedule.csv" <<'CSV'
id,name,count,edition,pressure,terrain,shape,height,glass,width,glass-height,v-wsk1,v-wsk2,v-hsk,v-profile-id,h-wsk,h-hsk,h-hsk1,h-profile-id,opening,sill
C1,推拉窗,24,2001,450,C类,1.5,18,中空玻璃,1200,1500,1200,1200,1500,7,1200,2100,600,5,,
C2,平开窗,12,2012,450,C类,-1.4,36,中空玻璃,700,1400,700,700,1400,3,,,,,,
C3,固定窗,2,55001,450,B类,1.0,60,单片玻璃,900,2100,,,,,,,,,固定,900
CSV
capture import project import-csv "$work/p.nqp" "$work/schedule.csv" --storeys 18
[ "$status" -eq 0 ] || fail "import: exit $status: $(cat "$work/import.err")"
# A type the batch refuses: one with a height of 0 in the project file.
"$python" - "$work/p.nqp" <<'PY'
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    project = json.load(f)
project["types"].append(dict(project["types"][0], id="M1", name="门", height="0"))
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump(project, f, ensure_ascii=False)
PY
"$NORQUILL_CALC" batch "$work/p.nqp" --out "$work/batch" --json > "$work/json/batch.json" 2> "$work/batch.err"
[ $? -eq 2 ] || fail "batch: not exit 2 for the refused type: $(cat "$work/batch.err")"
grep -qF '"refusal":"' "$work/json/batch.json" || fail "batch: no refused type"
valid batch.schema.json "$work/json/batch.json"

# The validator catches a document that breaks its schema: a missing key,
# a number as text, a key of its own, a check without its verdict.
"$python" - "$work/json" <<'PY'
import json, os, sys
folder = sys.argv[1]
def broken(name, source, change):
    with open(os.path.join(folder, source), encoding="utf-8") as f:
        d = json.load(f)
    change(d)
    with open(os.path.join(folder, "broken-" + name + ".json"), "w", encoding="utf-8") as f:
        json.dump(d, f, ensure_ascii=False)
broken("missing", "wg2001.json", lambda d: d["wind"].pop("wk"))
broken("text", "wg2012.json", lambda d: d["glass"].update(te="5.98"))
broken("extra", "m2001v.json", lambda d: d.update(extra=1))
broken("verdict", "m55001.json", lambda d: d["checks"][0].pop("ok"))
broken("null", "wg55001.json", lambda d: d["safetyGlass"].update(area=None))
PY
for name in missing text null; do
  "$python" "$here/validate_json.py" "$schemas" wind-glass.schema.json "$work/json/broken-$name.json" 2> /dev/null &&
    fail "broken $name: the validator took it"
done
for name in extra verdict; do
  "$python" "$here/validate_json.py" "$schemas" member.schema.json "$work/json/broken-$name.json" 2> /dev/null &&
    fail "broken $name: the validator took it"
done

# Single-precision values as the shortest text of their float: the worked
# example's 350 N/m^2, 20 m, Wk 1.105 and 28 N/mm^2; a member's fa 85.5.
for part in '"w0":0.35,' '"z":20.0,' '"wk":1.105}' '"fg":28.0}' '"limit":28.0,'; do
  grep -qF "$part" "$work/json/wg2001.json" || fail "wg2001: no $part in $(cat "$work/json/wg2001.json")"
done
grep -qF '"fa":85.5,' "$work/json/m2001v.json" || fail "m2001v: $(cat "$work/json/m2001v.json")"
# Every single value of a 2001 member (wk, σ, fa, τ, Umax) in at most the
# nine significant digits a float needs.
"$python" - "$work/json/m2001v.json" <<'PY' || fail "m2001v: a single value longer than its float"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for key, number in re.findall(r'"(wk|sigma|fa|tau|deflection)":([-0-9.e+]+)', text):
    digits = re.sub(r"e.*", "", number).replace("-", "").replace(".", "").lstrip("0")
    if len(digits) > 9:
        sys.exit(f"{key}: {number}")
PY

finish json_schema_test
