#!/bin/bash
# What stands at a path norquill-calc reads or replaces: a link is written
# through to its target (the link kept), a read-only file is refused and
# kept, a FIFO is refused at once (never waited on), a folder is refused;
# every file read stays within the cap of its kind. Each command runs under
# a time limit, so that one that would block fails here instead.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
export XDG_DATA_HOME="$work/xdg"
schedule="$here/data/schedule20.csv"

# run NAME ARGS...: as capture, stopped after 20 s (exit 124: it blocked).
run() {
  local name=$1
  shift
  timeout 20 "$NORQUILL_CALC" "$@" > "$work/$name.out" 2> "$work/$name.err" < /dev/null
  status=$?
}
# expect_refused NAME STATUS TEXT: refused with that status and a message
# holding TEXT.
expect_refused() {
  [ "$status" -eq 124 ] && { fail "$1: blocked"; return; }
  [ "$status" -eq "$2" ] || fail "$1: exit $status, expected $2: $(cat "$work/$1.err")"
  grep -qF -- "$3" "$work/$1.err" || fail "$1: message lacks '$3': $(cat "$work/$1.err")"
}
wind=(--pressure 450 --shape 1.5 --height 20 --width 1200 --glass-height 1500)

# A project shared through a link: the import updates the file the link
# names; the link stays a link.
mkdir -p "$work/shared" "$work/mine"
run first project import-csv "$work/shared/p.nqp" "$schedule"
[ "$status" -eq 0 ] || fail "first import: exit $status: $(cat "$work/first.err")"
ln -s ../shared/p.nqp "$work/mine/p.nqp"
printf 'id,name,count,edition,pressure,shape,height,width,glass-height\r\nX9,新窗,1,2001,450,1.5,20,1200,1500\r\n' \
  > "$work/one.csv"
run linked project import-csv "$work/mine/p.nqp" "$work/one.csv"
[ "$status" -eq 0 ] || fail "linked: exit $status: $(cat "$work/linked.err")"
[ -L "$work/mine/p.nqp" ] || fail "linked: the link was replaced by a file"
grep -q '"X9"' "$work/shared/p.nqp" || fail "linked: the shared project lacks the new type"
[ "$(ls "$work/mine")" = p.nqp ] || fail "linked: files beside the link: $(ls "$work/mine")"
[ "$(ls "$work/shared")" = p.nqp ] || fail "linked: files beside the target: $(ls "$work/shared")"

# A read-only project and a read-only report: refused, named, kept.
cp "$work/shared/p.nqp" "$work/ro.nqp"
chmod 0444 "$work/ro.nqp"
cp "$work/ro.nqp" "$work/ro.before"
run ro_project project import-csv "$work/ro.nqp" "$work/one.csv"
expect_refused ro_project 1 "“$work/ro.nqp”:文件是只读的"
cmp -s "$work/ro.nqp" "$work/ro.before" || fail "ro_project: the read-only project changed"
mkdir -p "$work/app/Temp"
run report wind-glass --out "$work/app/Temp" "${wind[@]}"
[ "$status" -eq 0 ] || fail "report: exit $status: $(cat "$work/report.err")"
chmod 0444 "$work/app/Temp/fy.qvr"
cp "$work/app/Temp/fy.qvr" "$work/fy.before"
run ro_report wind-glass --out "$work/app/Temp" --pressure 500 --shape 1.5 --height 20 \
  --width 1200 --glass-height 1500
expect_refused ro_report 1 "$work/app/Temp/fy.qvr”：文件是只读的"
cmp -s "$work/app/Temp/fy.qvr" "$work/fy.before" || fail "ro_report: the read-only report changed"
chmod 0644 "$work/app/Temp/fy.qvr"

# FIFOs where a file is read: refused at once.
mkfifo "$work/fifo.nqp" "$work/fifo.csv"
run fifo_batch batch "$work/fifo.nqp" --out "$work/out"
expect_refused fifo_batch 1 "不是普通文件"
run fifo_project project import-csv "$work/fifo.nqp" "$work/one.csv"
expect_refused fifo_project 1 "不是普通文件"
run fifo_schedule project import-csv "$work/new.nqp" "$work/fifo.csv"
expect_refused fifo_schedule 1 "不是普通文件"
[ -e "$work/new.nqp" ] && fail "fifo_schedule: a project was written"
run fifo_profiles profiles import "$work/fifo.csv"
expect_refused fifo_profiles 1 "不是普通文件"
mv "$work/app/Temp/fy.qvr" "$work/fy.qvr.saved"
mkfifo "$work/app/Temp/fy.qvr"
run fifo_report export --appdir "$work/app" --to "$work/doc.odt"
expect_refused fifo_report 1 "不是普通文件"
[ -e "$work/doc.odt" ] && fail "fifo_report: a document was written"
rm "$work/app/Temp/fy.qvr"
mv "$work/fy.qvr.saved" "$work/app/Temp/fy.qvr"
: > "$work/app/Temp/gj.qvr"

# FIFOs and folders where a file is replaced: refused, left as they are.
mkfifo "$work/fifo.odt" "$work/fifo-profiles.csv"
run fifo_export export --appdir "$work/app" --to "$work/fifo.odt"
expect_refused fifo_export 1 "不是普通文件"
[ -p "$work/fifo.odt" ] || fail "fifo_export: the FIFO was replaced"
run fifo_profile_export profiles export "$work/fifo-profiles.csv"
expect_refused fifo_profile_export 1 "普通文件"
[ -p "$work/fifo-profiles.csv" ] || fail "fifo_profile_export: the FIFO was replaced"
mkdir "$work/folder.odt"
run folder_export export --appdir "$work/app" --to "$work/folder.odt"
expect_refused folder_export 1 "已有同名的文件夹"
# An export through a link: the document where the link leads.
ln -s shared/linked.odt "$work/link.odt"
run linked_export export --appdir "$work/app" --to "$work/link.odt"
[ "$status" -eq 0 ] || fail "linked_export: exit $status: $(cat "$work/linked_export.err")"
[ -L "$work/link.odt" ] || fail "linked_export: the link was replaced"
[ "$(head -c 2 "$work/shared/linked.odt")" = PK ] || fail "linked_export: no document at the target"

# A file beyond the cap of its kind: refused before it is read whole.
truncate -s 600M "$work/huge.nqp"
run huge batch "$work/huge.nqp" --out "$work/out"
expect_refused huge 1 "文件太大(超过 512 MB)"
rm "$work/huge.nqp"

finish "file kinds"
