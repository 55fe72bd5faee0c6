#!/usr/bin/env bash
# The desktop program started where it cannot open a window: no display at
# all, or an X display nobody serves. Each case runs the real binary in a
# cleaned environment and wants exit status 1 and stderr ending in the one
# Chinese line that names norquill-calc, without Qt's abort (no core, no
# advice to reinstall). The platforms that need no display still start.
#   NORQUILL=path/to/norquill tests/ui/no_display_test.sh
set -uo pipefail
bin=${NORQUILL:?set NORQUILL to the norquill binary}
tmp=$(mktemp -d /tmp/norquill-nodisplay-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0

# run NAME EXPECTED_STATUS LINES ENV... -- ARGS...: LINES is the number of
# stderr lines wanted (0: any); the last one is checked for the message.
run() {
  local name=$1 want=$2 lines=$3
  shift 3
  local envs=()
  while [[ $1 != -- ]]; do envs+=("$1"); shift; done
  shift
  env -i PATH=/usr/bin:/bin HOME="$tmp" XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp/run" \
    LC_ALL=C.UTF-8 "${envs[@]}" timeout 60 "$bin" "$@" > "$tmp/out" 2> "$tmp/err"
  local status=$?
  local problem=
  if [[ $status -ne $want ]]; then problem="exit status $status, not $want"; fi
  if [[ $want -eq 1 ]]; then
    local last
    last=$(tail -n 1 "$tmp/err")
    if [[ $lines -ne 0 && $(wc -l < "$tmp/err") -ne $lines ]]; then
      problem+=" stderr has $(wc -l < "$tmp/err") lines, not $lines;"
    fi
    if [[ $last != norquill:*显示*norquill-calc* ]]; then problem+=" last line: $last;"; fi
    if grep -qi 'reinstall\|core dumped\|abort' "$tmp/err"; then problem+=" Qt's abort;"; fi
  fi
  if [[ -n $problem ]]; then
    echo "FAIL $name: $problem" >&2
    sed 's/^/  stderr: /' "$tmp/err" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

mkdir -p "$tmp/run" && chmod 700 "$tmp/run"
no_display='norquill: 没有图形显示(DISPLAY 和 WAYLAND_DISPLAY 都未设置),无法打开窗口;没有显示时请用命令行程序 norquill-calc 计算。'

run "no display, no platform" 1 1 --
if [[ $(cat "$tmp/err") != "$no_display" ]]; then
  echo "FAIL message text: $(cat "$tmp/err")" >&2
  failures=$((failures + 1))
fi
run "no display, with a project named" 1 1 -- "$tmp/a.nqp"
run "QT_QPA_PLATFORM=xcb" 1 1 QT_QPA_PLATFORM=xcb --
run "QT_QPA_PLATFORM=wayland;xcb" 1 1 "QT_QPA_PLATFORM=wayland;xcb" --
run "-platform xcb over offscreen" 1 1 QT_QPA_PLATFORM=offscreen -- -platform xcb --smoke
run "empty DISPLAY" 1 1 DISPLAY= --
# A display named but not served: Qt says why, then the one line.
display=:$((900 + RANDOM % 90))
while [[ -e /tmp/.X11-unix/X${display#:} ]]; do display=:$((${display#:} + 1)); done
run "DISPLAY=$display, no X server" 1 0 DISPLAY=$display QT_QPA_PLATFORM=xcb --
if ! grep -q -- "$display" <(tail -n 1 "$tmp/err"); then
  echo "FAIL the line does not name $display" >&2
  failures=$((failures + 1))
fi
run "QT_QPA_PLATFORM=offscreen" 0 0 QT_QPA_PLATFORM=offscreen -- --smoke
run "QT_QPA_PLATFORM=minimal" 0 0 QT_QPA_PLATFORM=minimal -- --smoke
run "-platform offscreen" 0 0 -- -platform offscreen --smoke

exit $((failures > 0))
