#!/bin/bash
# norquill-calc section: the properties of a shape from its dimensions, as
# text or as one JSON object; unusable dimensions refused with exit 2.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

capture rhs section rhs --h 50 --b 30 --wall 1.4
printf 'Ix=7.42 cm^4\nWx=2.97 cm^3\nSs=1.80 cm^3\nt=2.8 mm\nA=2.16 cm^2\n' > "$work/rhs.txt"
[ "$status" -eq 0 ] && cmp -s "$work/rhs.out" "$work/rhs.txt" ||
  fail "rhs: exit $status, $(cat "$work/rhs.out" "$work/rhs.err")"

# I 100×50, tw 5, tf 8 by hand: Ix 194.4027, Wx 38.8805, Ss 22.81, A 12.2.
capture ish section ish --h 100 --b 50 --tw 5 --tf 8 --json
[ "$status" -eq 0 ] || fail "ish --json: exit $status"
[[ "$(cat "$work/ish.out")" =~ ^\{\"Ix\":194\.40266[0-9]*,\"Wx\":38\.88053[0-9]*,\"Ss\":22\.81[0-9]*,\"t\":5(\.0)?,\"A\":12\.2[0-9]*\}$ ]] ||
  fail "ish --json: $(cat "$work/ish.out")"

capture chs section chs --d 60 --t 3
grep -qx 'Ss=4.88 cm^3' "$work/chs.out" || fail "chs: $(cat "$work/chs.out")"
capture channel section channel --h 100 --b 50 --tw 5 --tf 8
grep -qx 'Ix=194.40 cm^4' "$work/channel.out" || fail "channel: $(cat "$work/channel.out")"

capture thick section rhs --h 50 --b 30 --wall 15
[ "$status" -eq 2 ] && grep -q '壁厚 w' "$work/thick.err" && [ ! -s "$work/thick.out" ] ||
  fail "too thick a wall: exit $status, $(cat "$work/thick.err")"
capture nan section chs --d abc --t 3
[ "$status" -eq 2 ] && grep -q '外径 D' "$work/nan.err" || fail "no number: exit $status"
capture missing section rhs --h 50 --b 30
[ "$status" -eq 64 ] && grep -q -- '--wall' "$work/missing.err" || fail "missing option: exit $status"
capture shape section ellipse --h 1
[ "$status" -eq 64 ] || fail "unknown shape: exit $status"

finish section
