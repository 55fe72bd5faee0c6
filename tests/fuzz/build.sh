#!/usr/bin/env bash
# Builds the fuzz targets with clang into their own build folder, and makes
# the empty folders the runs write their new inputs to (the committed seed
# corpora stay as they are).
#   tests/fuzz/build.sh SOURCE_DIR FUZZ_BUILD_DIR
set -euo pipefail
src=$1
build=$2
cxx=$(command -v clang++ || command -v clang++-14)
cmake -S "$src" -B "$build" -DNORQUILL_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log" 2>&1 || {
  cat "$build.configure.log" >&2
  exit 1
}
cmake --build "$build" -j"$(nproc)"
mkdir -p "$build/artifacts"
for corpus in "$src"/tests/fuzz/corpus/*/; do
  mkdir -p "$build/found/$(basename "$corpus")"
done
