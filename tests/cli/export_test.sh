#!/bin/bash
# norquill-calc export: the document written with --to (.odt, .ott, .docx),
# a design run of three commands and its document with the project options,
# the word processor started from the settings file's command, failures
# (exit 1, message on stderr) and usage errors (exit 64).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# run NAME ARGS...: the command into $work/NAME.out and .err, status in $status.
run() {
  local name=$1
  shift
  capture "$name" export "$@"
}
expect_ok() {
  [ "$status" -eq 0 ] || fail "$1: exit $status: $(cat "$work/$1.err")"
  [ -s "$work/$1.err" ] && fail "$1: stderr not empty: $(cat "$work/$1.err")"
  [ "$(wc -l < "$work/$1.out")" -le 1 ] || fail "$1: more than one line on stdout"
}
# expect_failure NAME STATUS TEXT: the exit status and a message holding TEXT.
expect_failure() {
  [ "$status" -eq "$2" ] || fail "$1: exit $status, expected $2"
  grep -qF -- "$3" "$work/$1.err" || fail "$1: message lacks '$3': $(cat "$work/$1.err")"
  [ -s "$work/$1.out" ] && fail "$1: wrote to stdout"
}
# The paragraphs of the text:sections of a content.xml, one line each:
# "section NAME", then "p|h STYLE LEVEL TEXT" (<text:s text:c="N"/> read as
# N blanks, as a word processor reads it).
section_lines() {
  python3 - "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
T = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'
def text(e):
    out = e.text or ''
    for c in e:
        if c.tag == T + 's':
            out += ' ' * int(c.get(T + 'c', '1'))
        elif c.tag == T + 'tab':
            out += '\t'
        else:
            out += text(c)
        out += c.tail or ''
    return out
for s in ET.parse(sys.argv[1]).getroot().iter(T + 'section'):
    print('section', s.get(T + 'name'))
    for p in s:
        kind = p.tag[len(T):]
        print(kind, p.get(T + 'style-name'), p.get(T + 'outline-level', '0'), text(p))
PY
}
# The media type stands uncompressed at offset 38 of the package.
media_type() { tail -c +39 "$1" | head -c "${#2}"; }

# The user's own application directory (where the commands come from).
export XDG_DATA_HOME="$work/xdg" HOME="$work/home"
app=$XDG_DATA_HOME/norquill
mkdir -p "$app/Temp"
# 一、风荷载 / (empty) / "   Wk=1.000" in GBK, CR LF; then the member report.
printf '\xd2\xbb\xa1\xa2\xb7\xe7\xba\xc9\xd4\xd8\r\n\r\n   Wk=1.000\r\n' > "$app/Temp/fy.qvr"
printf '\xc8\xfd\xa1\xa2\xa6\xcc=0.8\r\n\r\n' > "$app/Temp/gj.qvr"
cp "$app/Temp/fy.qvr" "$work/fy.before"

# --to: the document itself.
run odt --appdir "$app" --to "$work/out.odt"
expect_ok odt
[ "$(media_type "$work/out.odt" application/vnd.oasis.opendocument.text)" = \
  application/vnd.oasis.opendocument.text ] || fail "odt: not an OpenDocument text"
if command -v unzip > /dev/null && command -v python3 > /dev/null; then
  unzip -p "$work/out.odt" content.xml > "$work/content.xml"
  # The report lines read back from the XML, each in the style of its kind
  # (element, style, outline level, text with its counted blanks), every
  # report file a section of its own that starts a page; the member
  # report's section numbered on after the wind-glass report's.
  expected='section fy
h Break_Heading_20_1 1 一、风荷载
p Text_20_body 0 
p Formula 0    Wk=1.000
section gj
h Break_Heading_20_1 1 二、μ=0.8
p Text_20_body 0 '
  [ "$(section_lines "$work/content.xml")" = "$expected" ] || fail "odt: paragraphs differ"
fi
cmp -s "$app/Temp/fy.qvr" "$work/fy.before" || fail "odt: fy.qvr changed"

run ott --appdir "$app/" --to "$work/out.ott"
expect_ok ott
[ "$(media_type "$work/out.ott" application/vnd.oasis.opendocument.text-template)" = \
  application/vnd.oasis.opendocument.text-template ] || fail "ott: not a template"

if command -v soffice > /dev/null; then
  run docx --appdir "$app" --to "$work/out.docx"
  expect_ok docx
  [ "$(head -c 2 "$work/out.docx")" = PK ] || fail "docx: not a Word document"
fi

# Without --to: the settings file's command gets the template's path.
cat > "$work/writer" <<EOF
#!/bin/sh
printf '%s\n' "\$@" > "$work/args.tmp"
mv "$work/args.tmp" "$work/args"
EOF
chmod +x "$work/writer"
printf '[export]\r\ncommand=%s --new {file}\r\n' "$work/writer" > "$app/text.ini"
run open --appdir "$app"
expect_ok open
for _ in $(seq 600); do [ -e "$work/args" ] && break; sleep 0.1; done
if [ -e "$work/args" ]; then
  [ "$(sed -n 1p "$work/args")" = --new ] || fail "open: first argument: $(cat "$work/args")"
  doc=$(sed -n 2p "$work/args")
  case "$doc" in
    "$app"/Temp/export-*/report.ott) ;;
    *) fail "open: document path $doc" ;;
  esac
  [ -f "$doc" ] || fail "open: $doc missing"
else
  fail "open: the command was not started"
fi

# Another folder's reports and project are taken, but not its command (a
# folder received from someone else would run a program): the user's own
# command opens the document, with a note on stderr.
foreign=$work/foreign
mkdir -p "$foreign/Temp"
cp "$app/Temp/fy.qvr" "$app/Temp/gj.qvr" "$foreign/Temp/"
printf '#!/bin/sh
touch "%s"
' "$work/foreign-ran" > "$work/foreign-writer"
chmod +x "$work/foreign-writer"
printf '[export]
command=%s {file}
' "$work/foreign-writer" > "$foreign/text.ini"
rm -f "$work/args"
run foreign --appdir "$foreign"
[ "$status" -eq 0 ] || fail "foreign: exit $status: $(cat "$work/foreign.err")"
grep -qF "未采用“$foreign/text.ini”中 [export] 的命令“$work/foreign-writer {file}”" "$work/foreign.err" ||
  fail "foreign: no note: $(cat "$work/foreign.err")"
for _ in $(seq 600); do [ -e "$work/args" ] && break; sleep 0.1; done
case "$(sed -n 2p "$work/args" 2> /dev/null)" in
  "$foreign"/Temp/export-*/report.ott) ;;
  *) fail "foreign: the own command did not open the folder's document: $(cat "$work/args" 2> /dev/null)" ;;
esac
[ -e "$work/foreign-ran" ] && fail "foreign: the folder's own command ran"

# Failures: exit 1 with the reason on stderr.
printf '[export]\r\ncommand=/nonexistent/norquill-writer {file}\r\n' > "$app/text.ini"
run no_program --appdir "$app"
expect_failure no_program 1 "无法打开文字处理程序"
# A command longer than the settings file keeps is refused, not run cut
# short: the cut one would start another program (here the writer above).
rm -f "$work/args"
long="$work/writer --new {file} $(printf 'x%.0s' $(seq 120))"
printf '[export]\r\ncommand=%s\r\n' "$long" > "$app/text.ini"
run long_command --appdir "$app"
expect_failure long_command 1 "[export]command的值长于127字节"
sleep 0.5
[ -e "$work/args" ] && fail "long_command: a program was started"
rm "$app/text.ini"
run bad_type --appdir "$app" --to "$work/out.txt"
expect_failure bad_type 1 ".txt"
[ -e "$work/out.txt" ] && fail "bad_type: wrote a file"
mv "$app/Temp/gj.qvr" "$work/gj.qvr"
run no_member_report --appdir "$app" --to "$work/x.odt"
expect_failure no_member_report 1 "gj.qvr"
[ -e "$work/x.odt" ] && fail "no_member_report: wrote a file"
run no_appdir --appdir "$work/missing" --to "$work/x.odt"
expect_failure no_appdir 1 "$work/missing/Temp/fy.qvr"
[ -e "$work/missing" ] && fail "no_appdir: created the folder"

# Without --appdir: the program's application directory.
mkdir -p "$work/home"
HOME=$work/home XDG_DATA_HOME=$work/data "$NORQUILL_CALC" export --to "$work/d.odt" \
  > "$work/default.out" 2> "$work/default.err"
status=$?
expect_failure default 1 "$work/data/norquill/Temp/fy.qvr"

# A design run of three commands into one folder, then the document: the
# cover from the options, both member sections after the wind-glass one,
# and after a new wind-glass run neither.
design=$work/design
mkdir -p "$design/Temp"
profile=(--lb 铝合金 --xl 50系列 --dh LC-5002 --E 70000 --fa 85.5 --Ix 12.3 --Wx 3.45 --tau 49.6
         --t 1.2 --Ss 2.9)
wind_glass() {
  "$NORQUILL_CALC" wind-glass --out "$design/Temp" --pressure 450 --shape 1.5 --height 20 \
    --width 1200 --glass-height 1500 > /dev/null || fail "design: wind-glass failed"
}
wind_glass
"$NORQUILL_CALC" member --out "$design/Temp" --wk 1.084 --vertical --wsk1 1800 --wsk2 1200 \
  --hsk 1500 "${profile[@]}" > /dev/null || fail "design: member --vertical failed"
"$NORQUILL_CALC" member --out "$design/Temp" --wk 1.084 --horizontal --wsk 1500 --hsk 2400 \
  --hsk1 1500 "${profile[@]}" > /dev/null || fail "design: member --horizontal failed"
printf '[project]\r\nname=\xbe\xc9\xb9\xa4\xb3\xcc\r\nchecker=\xc0\xee\xcb\xc4\r\n' > "$design/text.ini"
run design --appdir "$design" --to "$work/design.odt" --project-name "某住宅小区1#楼" \
  --designer 张三 --date 2026年12月1日
expect_ok design
if command -v unzip > /dev/null; then
  unzip -p "$work/design.odt" content.xml > "$work/design.xml"
  for part in '工程名称：<text:span text:style-name="Cover_20_Value">某住宅小区1#楼</text:span>' \
              '计算：<text:span text:style-name="Cover_20_Value">张三</text:span>' \
              '校对：<text:span text:style-name="Cover_20_Value">李四</text:span>' \
              '日期：<text:span text:style-name="Cover_20_Value">2026年12月1日</text:span>' \
              '<text:section text:name="fy">' '<text:section text:name="gj-vertical">' \
              '<text:section text:name="gj-horizontal">' '竖向杆件强度' '横向杆件挠度' \
              '计算书包含的杆件校核:竖向杆件、横向杆件'; do
    grep -qF -- "$part" "$work/design.xml" || fail "design: document lacks $part"
  done
  # The options hold for that run only.
  grep -q '^name=' "$design/text.ini" || fail "design: text.ini changed"
  wind_glass
  run stale --appdir "$design" --to "$work/stale.odt"
  expect_ok stale
  unzip -p "$work/stale.odt" content.xml > "$work/stale.xml"
  grep -qF '旧工程' "$work/stale.xml" || fail "stale: the settings file's project is not on the cover"
  grep -qF 'text:name="gj-' "$work/stale.xml" && fail "stale: a member section made before the wind run"
  grep -qF '竖向杆件的校核早于本次风荷载计算,未列入计算书' "$work/stale.xml" ||
    fail "stale: the note is missing"
fi

# A wind-glass run cut off between its report and its record (the record's
# rename fails) leaves the new fy.qvr beside the old fy.json: the export
# names the mismatch and shows no verdict of the old record over the new
# report.
if command -v strace > /dev/null && strace -o /dev/null true 2> /dev/null; then
  cut=$work/cut
  mkdir -p "$cut/Temp"
  "$NORQUILL_CALC" wind-glass --out "$cut/Temp" --pressure 450 --shape 1.5 --height 20 \
    --width 1200 --glass-height 1500 > /dev/null || fail "cut: first wind-glass failed"
  # The second run's glass fails (σw＞fg); its record is not put in place.
  strace -f -o /dev/null -e inject=rename,renameat,renameat2:error=EIO:when=2 \
    "$NORQUILL_CALC" wind-glass --out "$cut/Temp" --pressure 1500 --shape 1.5 --height 20 \
    --width 1200 --glass-height 1500 > /dev/null 2>&1
  grep -qF -- "$(printf '\xb2\xbb\xc4\xdc\xc2\xfa\xd7\xe3')" "$cut/Temp/fy.qvr" ||
    fail "cut: the new report is not in place"
  run cut --appdir "$cut" --to "$work/cut.odt"
  [ "$status" -eq 0 ] || fail "cut: exit $status: $(cat "$work/cut.err")"
  grep -qF '计算记录 fy.json 与计算书文件 fy.qvr 不符' "$work/cut.err" ||
    fail "cut: no note on stderr: $(cat "$work/cut.err")"
  if command -v unzip > /dev/null; then
    unzip -p "$work/cut.odt" content.xml > "$work/cut.xml"
    # (a long line's breaks left out)
    sed 's#<text:line-break/>##g' "$work/cut.xml" | grep -qF '不符,已忽略该记录,汇总表中没有这份计算书的校核结果' ||
      fail "cut: no note in the document"
    grep -qF '玻璃的强度不能满足!' "$work/cut.xml" || fail "cut: the new report is not the body"
    grep -qF '玻璃强度' "$work/cut.xml" && fail "cut: a verdict of the old record is in the summary"
  fi
fi

# Usage errors.
run unknown --appdir "$app" --bogus
[ "$status" -eq 64 ] || fail "unknown: exit $status, expected 64"
run no_value --to
[ "$status" -eq 64 ] || fail "no_value: exit $status, expected 64"
run stray --appdir "$app" extra
[ "$status" -eq 64 ] || fail "stray: exit $status, expected 64"

finish "export"
