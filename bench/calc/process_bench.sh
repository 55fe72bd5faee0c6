#!/bin/bash
# Times norquill-calc as a whole process: one wind-glass run and one member
# run into a temporary folder, RUNS times each; prints the mean per process
# in ms. Aim: under 5 ms. Usage: process_bench.sh [path/to/norquill-calc] [RUNS]
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
calc=${1:-${NORQUILL_CALC:-$here/../../build/cli/norquill-calc}}
runs=${2:-200}
[ -x "$calc" ] || { echo "norquill-calc not found: $calc" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

wind=(wind-glass --out "$out" --pressure 350 --terrain B类 --shape 1.5 --height 20
      --glass 单片玻璃 --width 1200 --glass-height 1500)
member=(member --out "$out" --wk 0.75 --vertical --wsk1 1200 --wsk2 900 --hsk 2400
        --lb 铝合金型材 --xl "6063-T5 矩形管" --dh 80×50×2.0 --E 70000 --fa 85.5
        --Ix 45.06 --Wx 11.26 --tau 49.6 --t 4 --Ss 6.79)

# The same design by GB50009-2012, the member with the wind options and
# --json.
wind2012=(wind-glass --edition 2012 --out "$out" --pressure 350 --terrain B类 --shape -1.4
          --height 20 --glass 中空玻璃 --width 1200 --glass-height 1500 --inner-thickness 6)
member2012=(member --edition 2012 --json --out "$out" --pressure 350 --terrain B类 --shape -1.4
            --height 20 --glass 中空玻璃 --vertical --wsk1 1200 --wsk2 900 --hsk 2400
            --lb 铝合金型材 --xl "6063-T5 矩形管" --dh 80×50×2.0 --E 70000 --fa 85.5
            --Ix 45.06 --Wx 11.26 --tau 49.6 --t 4 --Ss 6.79)

# Every command must work before it is timed.
for cmd in wind member wind2012 member2012; do
  declare -n args=$cmd
  "$calc" "${args[@]}" > /dev/null
done

time_runs() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do
    "$calc" "$@" > /dev/null
  done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.3f", ns / n / 1e6 }'
}

w=$(time_runs "${wind[@]}")
m=$(time_runs "${member[@]}")
w12=$(time_runs "${wind2012[@]}")
m12=$(time_runs "${member2012[@]}")
echo "norquill-calc wind-glass: $w ms per process (mean of $runs)"
echo "norquill-calc member:     $m ms per process (mean of $runs)"
echo "2012 wind-glass:          $w12 ms per process (mean of $runs)"
echo "2012 member --json:       $m12 ms per process (mean of $runs)"
awk -v w="$w" -v m="$m" 'BEGIN { printf "both reports:             %.3f ms (aim: under 5 ms each)\n", w + m }'
