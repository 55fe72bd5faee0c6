#!/usr/bin/env bash
# Renders every window of the desktop program to PNG files in DIR, offscreen:
# the main window with the parameter window, the member window, the profile
# editor and the About box, the print preview of the 计算书 and (with
# pdftoppm) the first two pages of its PDF. Uses a fresh data folder, never
# the user's.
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
if command -v pdftoppm > /dev/null && [[ -f $1/report.pdf ]]; then
  pdftoppm -r 80 -f 1 -l 2 -png "$1/report.pdf" "$1/report_page"
  ls "$1"/report_page-*.png
fi
