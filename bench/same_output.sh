#!/usr/bin/env bash
# Checks that a changed build writes exactly what an earlier one wrote: both
# binaries convert the benchmark inputs (each kind, each output form) and
# every output file and console transcript must be byte-for-byte equal.
#
#   bench/same_output.sh OLD_QUORVET NEW_QUORVET INPUT_FOLDER
#
# INPUT_FOLDER holds the inputs bench/run.sh generates (run.sh --keep DIR
# leaves them in DIR/in); the limits file is left out.
set -euo pipefail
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
    (cd "$work/$side" && "$bin" "$@" >console.txt 2>&1 </dev/null; echo "$?" >status)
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
exit $failed
