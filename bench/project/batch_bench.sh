#!/bin/bash
# The batch and the schedule import of a large building through
# norquill-calc, on the disk that holds the work folder (not a RAM disk):
# for each size, a window schedule of that many types (every edition, glass
# and member kind) imported into a new project, then the batch into a
# folder that already holds the reports of a previous run (files replaced).
# Prints per size: the import's time; the time and peak RSS of loading the
# project alone; the batch's time beside that of copying its own files
# (cp -a and a sync of the file system); the files and folders it leaves;
# its system calls (strace -f -c, a separate run) per type and per file
# once 6 per folder are set aside; its peak RSS above the load's; then the
# ratio of the largest import to the smallest.
# Aims: import linear (50,000 rows under 15x 5,000 rows, under 1 s); the
# project of 10,000 types loaded under 0.15 s; batch memory flat (peak RSS
# at most 30 MB above what loading the project takes); at most 6 system
# calls per file written plus 6 per folder; the batch within 1.5x of the
# copy of its files.
# Usage: batch_bench.sh [path/to/norquill-calc] [SIZES...]   (default: 5000 10000 50000)
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
calc=${1:-$here/../../build/cli/norquill-calc}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(5000 10000 50000)
[ -x "$calc" ] || { echo "norquill-calc not found: $calc" >&2; exit 1; }
work=$(mktemp -d "${BENCH_DIR:-$here/../../build}/batch-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A schedule of n types: the three glass categories, the four terrain
# classes, heights 3 to 102 m, both members on most types, a quarter by 2012.
schedule() {
  awk -v n="$1" 'BEGIN {
    split("单片玻璃 中空玻璃 夹层玻璃", g, " "); split("A类 B类 C类 D类", t, " ");
    print "id,name,count,edition,pressure,terrain,shape,height,glass,width,glass-height,outer-thickness,inner-thickness,v-wsk1,v-wsk2,v-hsk,v-lb,v-xl,v-dh,v-E,v-fa,v-Ix,v-Wx,v-tau,v-t,v-Ss,h-wsk,h-hsk,h-hsk1,h-lb,h-xl,h-dh,h-E,h-fa,h-Ix,h-Wx,h-tau,h-t,h-Ss";
    prof = "铝合金型材,6063-T5 矩形管,80×50×2.0,70000,85.5,45.06,11.26,49.6,4,6.79";
    for (i = 0; i < n; i++) {
      ed = (i % 4 == 3) ? "2012" : "2001";
      shape = (ed == "2012") ? "-1.4" : "1.5";
      line = sprintf("C%d,窗型%d,%d,%s,%d,%s,%s,%d,%s,%d,%d,6,6", i + 1, i + 1, 1 + i % 30, ed,
                     300 + i % 500, t[1 + i % 4], shape, 3 + i % 100, g[1 + i % 3], 600 + i % 1200,
                     900 + i % 1500);
      if (i % 5 != 4) line = line sprintf(",%d,900,2400,%s", 600 + i % 900, prof); else line = line ",,,,,,,,,,,,,";
      if (i % 3 != 2) line = line sprintf(",%d,2100,900,%s", 900 + i % 900, prof); else line = line ",,,,,,,,,,,,,";
      print line;
    }
  }'
}

now() { date +%s%N; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", (b - a) / 1e6 }'; }

declare -A import_ms
for n in "${sizes[@]}"; do
  schedule "$n" > "$work/s$n.csv"
  t0=$(now)
  "$calc" project import-csv "$work/p$n.nqp" "$work/s$n.csv" > /dev/null
  t1=$(now)
  import_ms[$n]=$(ms "$t0" "$t1")
  # The project loaded alone: a batch into a folder that cannot be made
  # stops right after reading it (time -o then notes the exit status on a
  # line of its own before the figure).
  t0=$(now)
  /usr/bin/time -f "%M" -o "$work/load-rss" "$calc" batch "$work/p$n.nqp" --out "$work/s$n.csv/none" \
    > /dev/null 2>&1 || true
  t1=$(now)
  load_ms=$(ms "$t0" "$t1")
  out="$work/out$n"
  mkdir -p "$out"
  "$calc" batch "$work/p$n.nqp" --out "$out" > /dev/null   # the previous run's reports
  sync -f "$out"
  t0=$(now)
  /usr/bin/time -f "%M" -o "$work/rss" "$calc" batch "$work/p$n.nqp" --out "$out" > /dev/null
  t1=$(now)
  batch_ms=$(ms "$t0" "$t1")
  t0=$(now)
  cp -a "$out" "$work/copy$n" && sync -f "$work/copy$n"
  t1=$(now)
  copy_ms=$(ms "$t0" "$t1")
  rm -rf "$work/copy$n"
  files=$(find "$out" -type f | wc -l)
  folders=$(find "$out" -mindepth 1 -type d | wc -l)
  calls=-
  if command -v strace > /dev/null; then
    strace -f -c -o "$work/strace" "$calc" batch "$work/p$n.nqp" --out "$out" > /dev/null
    calls=$(awk '$NF == "total" { print $4 }' "$work/strace")
  fi
  awk -v n="$n" -v imp="${import_ms[$n]}" -v lt="$load_ms" -v lrss="$(tail -1 "$work/load-rss")" -v bt="$batch_ms" \
      -v ct="$copy_ms" -v f="$files" -v d="$folders" -v c="$calls" -v rss="$(tail -1 "$work/rss")" 'BEGIN {
    printf "%6d types: import %6d ms; load %5d ms, %4.0f MB; batch %6d ms (copy of its files %6d ms: %.2fx), ", n, imp, lt, lrss / 1024, bt, ct, (ct > 0 ? bt / ct : 0);
    printf "%d files in %d folders, ", f, d;
    if (c == "-") printf "system calls -, "; else printf "%.1f system calls per type (%.2f per file besides 6 per folder), ", c / n, (c - 6 * d) / f;
    printf "peak RSS %.0f MB (%+.0f MB over the load)\n", rss / 1024, (rss - lrss) / 1024 }'
  rm -rf "$out"
done
first=${sizes[0]}
last=${sizes[${#sizes[@]}-1]}
awk -v a="${import_ms[$first]}" -v b="${import_ms[$last]}" -v na="$first" -v nb="$last" 'BEGIN {
  printf "import of %d rows / %d rows: %.1fx (aim: under 15x for 50,000 / 5,000)\n", nb, na, (a > 0 ? b / a : 0) }'
