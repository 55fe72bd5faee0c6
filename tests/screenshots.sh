#!/usr/bin/env bash
# Renders every window of the desktop program to PNG files in DIR, offscreen:
# the main window with the parameter window, the member window, the profile
# editor and the About box. Uses a fresh data folder, never the user's.
#   tests/screenshots.sh DIR        (binary: $NORQUILL, else build/ui/norquill)
set -euo pipefail
if [[ $# -ne 1 ]]; then
  echo "usage: $0 DIR" >&2
  exit 64
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${NORQUILL:-${NORQUILL_BUILD_DIR:-$root/build}/ui/norquill}
if [[ ! -x $bin ]]; then
  echo "$bin not found: build first (scripts/build.sh) or set NORQUILL" >&2
  exit 1
fi
mkdir -p "$1"
data=$(mktemp -d /tmp/norquill-shots-XXXXXX)
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME=$data QT_QPA_PLATFORM=offscreen "$bin" --screenshots "$1"
