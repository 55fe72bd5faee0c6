#!/usr/bin/env bash
# The two checking builds, beside the build of scripts/build.sh (CI runs
# them after the tests, see scripts/test.sh):
#   build-asan/  Debug with AddressSanitizer and UndefinedBehaviorSanitizer
#                (-DNORQUILL_SANITIZE=ON): every test except the fuzz runs
#                (instrumented builds of their own) and the LibreOffice
#                conversions (label libreoffice)
#   build-odr/   link-time optimisation with one-definition-rule violations
#                as errors (-DNORQUILL_ODR_CHECK=ON): every executable linked
# Neither builds the benchmarks. NORQUILL_ASAN_BUILD_DIR and
# NORQUILL_ODR_BUILD_DIR move the folders.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
asan=${NORQUILL_ASAN_BUILD_DIR:-$root/build-asan}
odr=${NORQUILL_ODR_BUILD_DIR:-$root/build-odr}
jobs=$(nproc)
common=(-DNORQUILL_BUILD_BENCH=OFF)
if command -v ccache > /dev/null; then
  common+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
fi

step() { printf '\n== %s (%s)\n' "$1" "$(date +%T)"; }

step "Debug with AddressSanitizer and UndefinedBehaviorSanitizer: $asan"
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DNORQUILL_SANITIZE=ON "${common[@]}"
cmake --build "$asan" -j"$jobs"
(
  cd "$asan"
  export QT_QPA_PLATFORM=offscreen
  export ASAN_OPTIONS=detect_leaks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --output-on-failure -j"$jobs" --timeout 600 -LE 'fuzz|libreoffice'
)

step "Link-time optimisation with one-definition-rule violations as errors: $odr"
# Unoptimised and without debug information, the quickest link: the check
# runs where the link merges the types of all translation units, at any
# optimisation level.
cmake -S "$root" -B "$odr" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
  -DNORQUILL_ODR_CHECK=ON "${common[@]}"
cmake --build "$odr" -j"$jobs"
step "checking builds done"
