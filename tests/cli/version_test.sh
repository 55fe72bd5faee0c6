#!/bin/bash
# norquill-calc --version: the CMake project's version and the build date,
# nothing on stderr, exit status 0.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${NORQUILL_VERSION:?the CMake project version}"

capture version --version
[ "$status" -eq 0 ] || fail "--version: exit status $status"
[ -s "$work/version.err" ] && fail "--version wrote to stderr: $(cat "$work/version.err")"
first=$(sed -n 1p "$work/version.out")
[ "$first" = "norquill-calc (Norquill) $NORQUILL_VERSION" ] || fail "first line: '$first'"
second=$(sed -n 2p "$work/version.out")
if [[ $second =~ ^构建日期:\ ([0-9]{4}-[0-9]{2}-[0-9]{2})$ ]]; then
  built=${BASH_REMATCH[1]}
  # A real day, not after today.
  date -u -d "$built" +%F > /dev/null 2>&1 || fail "build date '$built' is no date"
  [[ $built > $(date -u +%F) ]] && fail "build date '$built' lies in the future"
else
  fail "second line: '$second'"
fi
[ "$(wc -l < "$work/version.out")" -eq 2 ] || fail "--version printed more than two lines"

# The usage text names the option.
capture help --help
grep -q -- '--version' "$work/help.out" || fail "--help does not mention --version"

finish "norquill-calc --version"
