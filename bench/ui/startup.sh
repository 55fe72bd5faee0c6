#!/usr/bin/env bash
# Start-up of the desktop program: time from process start to the main
# window shown with the parameter window loaded, and the resident memory
# then (VmRSS) and at its peak (VmHWM). Runs offscreen N times (default 10)
# on one fresh data folder (the first run also creates wind.db) and prints
# every run and a summary. Aim: under 250 ms and under 80 MB.
#   bench/ui/startup.sh [N]        (binary: $NORQUILL, else build/ui/norquill)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bin=${NORQUILL:-${NORQUILL_BUILD_DIR:-$root/build}/ui/norquill}
runs=${1:-10}
if [[ ! -x $bin ]]; then
  echo "$bin not found: build first (scripts/build.sh) or set NORQUILL" >&2
  exit 1
fi
data=$(mktemp -d /tmp/norquill-bench-XXXXXX)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME=$data QT_QPA_PLATFORM=offscreen

ms_list=()
rss_max=0
hwm_max=0
printf '%-5s %10s %12s %12s\n' run start_ms VmRSS_kB VmHWM_kB
for i in $(seq 1 "$runs"); do
  out=$(NORQUILL_PROBE_T0_NS=$(date +%s%N) "$bin" --startup-probe 2>/dev/null)
  ms=$(sed -n 's/^startup_ms=//p' <<<"$out")
  rss=$(sed -n 's/^vmrss=\([0-9]*\).*/\1/p' <<<"$out")
  hwm=$(sed -n 's/^vmhwm=\([0-9]*\).*/\1/p' <<<"$out")
  printf '%-5s %10s %12s %12s\n' "$i" "$ms" "$rss" "$hwm"
  ms_list+=("$ms")
  (( rss > rss_max )) && rss_max=$rss
  (( hwm > hwm_max )) && hwm_max=$hwm
done
sorted=$(printf '%s\n' "${ms_list[@]}" | sort -g)
min=$(head -n1 <<<"$sorted")
max=$(tail -n1 <<<"$sorted")
median=$(awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}' <<<"$sorted")
echo "start-up ms: min $min, median $median, max $max (aim < 250)"
echo "memory: VmRSS max $((rss_max / 1024)) MB, VmHWM max $((hwm_max / 1024)) MB (aim < 80)"
