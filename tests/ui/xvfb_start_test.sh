#!/usr/bin/env bash
# Starts the real program on an X server (xvfb-run) and waits for its main
# window titled "NorquillV1.0" (up to 30 s); then ends the program it started.
#   NORQUILL=path/to/norquill tests/ui/xvfb_start_test.sh
set -euo pipefail
bin=${NORQUILL:?set NORQUILL to the norquill binary}
data=$(mktemp -d /tmp/norquill-xvfb-XXXXXX)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME=$data NORQUILL_BIN=$bin
unset QT_QPA_PLATFORM
xvfb-run -a bash -c '
  "$NORQUILL_BIN" &
  pid=$!
  found=1
  for _ in $(seq 1 300); do  # up to 30 s: a loaded machine starts slowly
    if xwininfo -root -tree 2>/dev/null | grep -q "\"NorquillV1.0\""; then found=0; break; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ $found -eq 0 ]]; then echo "window NorquillV1.0 shown"; else echo "no window NorquillV1.0" >&2; fi
  exit $found
'
