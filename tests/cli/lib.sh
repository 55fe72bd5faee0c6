# Shared by the norquill-calc process tests (sourced, not run): a work
# folder removed at exit, counting of failures, and the closing line.
: "${NORQUILL_CALC:?path of norquill-calc}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# capture NAME ARGS...: norquill-calc ARGS into $work/NAME.out and
# $work/NAME.err, the exit status in $status.
capture() {
  local name=$1
  shift
  "$NORQUILL_CALC" "$@" > "$work/$name.out" 2> "$work/$name.err"
  status=$?
}

# finish LABEL: the closing line, and a failing exit status on any failure.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "$1: all checks passed"
}
