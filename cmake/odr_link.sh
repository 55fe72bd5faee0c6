#!/usr/bin/env bash
# The one-definition check after a program's link (NORQUILL_ODR_CHECK): an
# incremental link-time-optimisation link of the program's objects and of
# the static libraries this build made, which merges the types of all their
# translation units and stops there (-flinker-output=rel: no code is
# generated). A class, inline function or virtual table defined differently
# in two translation units fails it.
#   odr_link.sh CXX BUILD_DIR TARGET LINK_ARGUMENTS...
set -u
cxx=$1
build=$2
target=$3
shift 3
objects=()
archives=()
for arg in "$@"; do
  case $arg in
    *.o) objects+=("$arg") ;;
    *.a)
      case $(realpath -m -- "$arg") in
        "$build"/*) archives+=("$arg") ;;
      esac ;;
  esac
done
out=$target.odr-check.o
"$cxx" -flto -r -flinker-output=rel -nostdlib -Wodr -Werror=odr "${objects[@]}" \
  -Wl,--start-group "${archives[@]}" -Wl,--end-group -o "$out"
status=$?
rm -f -- "$out"
exit $status
