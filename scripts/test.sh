#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. With
# NORQUILL_CHECK_BUILDS=1 (as CI runs it) then also the checking build of
# scripts/check-builds.sh: Debug with the sanitizers and the ODR check of
# every link, and the tests once more in it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NORQUILL_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"

# File permissions do not bind the superuser, so the tests of read-only and
# unreadable files skip under root; run them once more as an ordinary user
# where the build can be reached by one.
if [ "$(id -u)" -eq 0 ] && command -v runuser > /dev/null &&
   runuser -u nobody -- test -x "$build/tests/core/test_core" 2> /dev/null; then
  echo "Permission tests as user nobody:"
  runuser -u nobody -- "$build/tests/core/test_core" --gtest_filter='*ReadOnly*'
  runuser -u nobody -- "$build/tests/data/test_data" --gtest_filter='*ReadOnly*:*Unreadable*'
fi

ctest --output-on-failure -j"$(nproc)" --timeout 600

if [ "${NORQUILL_CHECK_BUILDS:-0}" = 1 ]; then
  "$root/scripts/check-builds.sh"
fi
