#!/usr/bin/env bash
# Checks that a changed build writes exactly what an earlier one wrote: both
# binaries convert the benchmark inputs (each kind, each output form) and
# every output file and console transcript must be byte-for-byte equal.
#
#   bench/same_output.sh OLD_QUORVET NEW_QUORVET INPUT_FOLDER
#
# INPUT_FOLDER holds the inputs bench/run.sh generates (run.sh --keep DIR
# leaves them in DIR/in); the limits file is left out. The real model files
# of the samples folder ($QUORVET_SAMPLES_DIR, else ../shared/samples beside
# the checkout) are converted too when it is there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
samples="${QUORVET_SAMPLES_DIR:-$root/../shared/samples}"
old="$(realpath "$1")" new="$(realpath "$2")" in="$(realpath "$3")"
work="$(mktemp -d "${TMPDIR:-/tmp}/quorvet-same.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # quorvet arguments
  for side in old new; do
    rm -rf "$work/$side"
    mkdir "$work/$side"
    local bin="$old"
    [ "$side" = new ] && bin="$new"
    (
      cd "$work/$side"
      status=0
      "$bin" "$@" >console.txt 2>&1 </dev/null || status=$?
      echo "$status" >status
    )
    # The invocation name is written into .ts1 headers.
    sed -i "s#$bin#QUORVET#g" "$work/$side"/*
  done
  if diff -rq "$work/old" "$work/new" >/dev/null; then
    echo "same: $*"
  else
    echo "DIFFERENT: $*"
    diff -rq "$work/old" "$work/new" || true
    failed=1
  fi
}
for form in -ts1 -csv -ts2; do
  check -b -urbs $form "$in/Bench.q"
  check -b -xp $form "$in/bench.int"
  check -b -rafts $form "$in/Bench.tot"
done
check -b -csv -thour -col50 -s0 -e0 -urbs "$in/Bench.q"
check -b -s0 -e0 -xp "$in/bench.int"
check -b "$in/Bench_Meta.out"
check -b -csv "$in/Bench_Meta.out"
check -b "$in/many/*_Meta.out"
if [ -f "$in/bench_swmm5.out" ]; then
  for form in -ts1 -csv -ts2; do check -b -xp $form "$in/bench_swmm5.out"; done
  check -b -xp -links -s0 "$in/bench_swmm5.out"
fi
for group in large real; do
  [ -d "$in/$group" ] && check -b "$in/$group/*_Meta.out"
done
if [ -d "$samples" ]; then
  for f in "$samples"/wbnm*/*_Meta.out; do
    check -b "$f"
    check -b -mw -csv "$f"
  done
  for f in "$samples"/swmm5/*.out; do
    check -b -xp "$f"
    check -b -xp -subcatchments -csv "$f"
    check -b -xp -links -ts2 "$f"
  done
  for f in "$samples"/xp/*.int "$samples"/xp/*.INT "$samples"/xp/*.DNT; do check -b -xp "$f"; done
  for f in "$samples"/rorb/*.out; do check -b -rorb "$f"; done
fi
exit $failed
