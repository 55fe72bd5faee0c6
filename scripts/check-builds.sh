#!/usr/bin/env bash
# The checking build, beside the build of scripts/build.sh (CI runs it after
# the tests, see scripts/test.sh), in build-check/ (or
# $NORQUILL_CHECK_BUILD_DIR): Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer (-DNORQUILL_SANITIZE=ON), every program's link
# checked for one-definition-rule violations (-DNORQUILL_ODR_CHECK=ON), no
# benchmarks; then every test except the fuzz runs (instrumented builds of
# their own) and the LibreOffice conversions (label libreoffice).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NORQUILL_CHECK_BUILD_DIR:-$root/build-check}
jobs=$(nproc)
options=(-DCMAKE_BUILD_TYPE=Debug -DNORQUILL_SANITIZE=ON -DNORQUILL_ODR_CHECK=ON
         -DNORQUILL_BUILD_BENCH=OFF)
if command -v ccache > /dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
fi

printf '\n== Debug, sanitizers and ODR check in %s (%s)\n' "$build" "$(date +%T)"
cmake -S "$root" -B "$build" "${options[@]}"
cmake --build "$build" -j"$jobs"
printf '\n== tests under the sanitizers (%s)\n' "$(date +%T)"
cd "$build"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
ctest --output-on-failure -j"$jobs" --timeout 600 -LE 'fuzz|libreoffice'
printf '\n== checking build done (%s)\n' "$(date +%T)"
