#!/usr/bin/env bash
# Sweep of malformed inputs: mutates the example and scenario inputs of every
# input kind (truncations, byte flips, duplicated or deleted lines, numbers
# replaced by extreme values, CR-only line ends, random bytes) and runs the
# program on each with closed standard input and a time limit.
#
#   tests/sweep.sh [binary] [inputs per kind] [seed]
#
# The seed steers the choices; bash draws fresh numbers in subshells, so two
# sweeps with one seed are alike but not identical. Failures are kept.
#
# Every run must end within the limit, by exit status 0 with "Finished." or
# by status 1 with an ERROR line; never by a signal, and never with a report of
# the sanitizers when the binary is built with them. Inputs that fail are kept
# under sweep-failures/ (in the current folder) with the command and console.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(realpath "${1:-$root/build/quorvet}")"
per_kind=${2:-200}
RANDOM=${3:-7}
limit=10
scen="$root/tests/scenarios"
fails="$PWD/sweep-failures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# kind | switches | input name in the run | seed files
kinds=(
  "wbnm||Q_Meta.out|$root/examples/Q100_Meta.out $scen/ts1_placement/input/Late_Meta.out $scen/wbnm_markers/input/M_Meta.out $scen/axis_zero_flows/input/Q_Meta.out"
  "mw|-mw|Q_Meta.out|$scen/mw_storms/input/Q100_Meta.out"
  "rafts|-rafts|Q.tot|$scen/rafts_widths/input/Q100.tot $scen/csv_col_carry/input/B.tot $scen/mr_two_storms/input/Q100.tot"
  "mr|-rafts -mr events.txt|Q.tot|$scen/mr_two_storms/input/Q100.tot $scen/mr_csv_hours/input/Q100.LOC"
  "rorb|-rorb -dt5|T.out|$root/examples/Tarrawa100.out $scen/rorb_bad_row/input/Short.out"
  "urbs|-urbs|M.q|$root/examples/Mill100.q $scen/urbs_recorded_columns/input/Gauged.q $scen/urbs_uneven_steps/input/Storm.q"
  "urbsdate|-urbs -date|M.q|$scen/ts2_urbs_date/input/Dated.q $scen/urbs_before_1900/input/Old.q"
  "durna|-durna|P.dat|$root/examples/Pits100.dat"
  "rows|-rows|G.txt|$root/examples/Gauges.txt $scen/ts2_rows_end_zero/input/Blocks.txt"
  "xp|-xp|S.int|$root/examples/storm.int $scen/xp_midnight_per_value/input/newyear.ext $scen/xp_uneven_steps/input/dryweather.int $scen/xp_two_files/input/site_a.int"
)
outputs=("" "-csv" "-ts2" "-s0 -e0" "-csv -col1 -thour")

rand() { echo $(((RANDOM << 15 | RANDOM) % $1)); }
# $1 random bytes, drawn from the sweep's seed so that a sweep can be repeated.
randbytes() { LC_ALL=C awk -v n="$1" -v s="$RANDOM" 'BEGIN { srand(s); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'; }

# One mutation of file $1 in place.
mutate() {
  local f=$1 size lines n k
  size=$(stat -c %s "$f")
  lines=$(wc -l <"$f")
  [ "$size" -gt 0 ] || size=1
  [ "$lines" -gt 0 ] || lines=1
  case $(rand 10) in
    0) head -c "$(rand "$size")" "$f" >"$f.m" && mv "$f.m" "$f" ;;
    1 | 2)
      for ((k = 0; k < 1 + $(rand 4); k++)); do
        printf "\\x$(printf %02x "$(rand 256)")" |
          dd of="$f" bs=1 seek="$(rand "$size")" conv=notrunc status=none
      done ;;
    3) n=$((1 + $(rand "$lines"))); LC_ALL=C awk -v n="$n" 'NR==n{print} {print}' "$f" >"$f.m" && mv "$f.m" "$f" ;;
    4) n=$((1 + $(rand "$lines"))); LC_ALL=C awk -v n="$n" 'NR!=n' "$f" >"$f.m" && mv "$f.m" "$f" ;;
    5 | 6)
      local values=(0 -1 99999999 2147483648 1e38 -1e38 NaN Infinity -Inf 1e-45 .)
      n=$((1 + $(rand "$lines")))
      k=$((1 + $(rand 4)))
      LC_ALL=C sed -i "${n}s/[0-9][0-9.]*/${values[$(rand ${#values[@]})]}/$k" "$f" ;;
    7) LC_ALL=C tr '\n' '\r' <"$f" >"$f.m" && mv "$f.m" "$f" ;;
    8) randbytes "$(rand 3000)" >"$f" ;;
    9) n=$((1 + $(rand "$lines"))); LC_ALL=C awk -v n="$n" 'NR<n' "$f" >"$f.m"
       randbytes "$(rand 400)" >>"$f.m"
       LC_ALL=C awk -v n="$n" 'NR>=n' "$f" >>"$f.m"; mv "$f.m" "$f" ;;
  esac
}

total=0 ok=0 errors=0 failed=0
for entry in "${kinds[@]}"; do
  IFS='|' read -r kind switches name seeds <<<"$entry"
  read -r -a seedList <<<"$seeds"
  k_ok=0 k_err=0 k_fail=0
  for ((i = 1; i <= per_kind; i++)); do
    dir="$work/$kind-$i"
    mkdir -p "$dir"
    cp "${seedList[$(rand ${#seedList[@]})]}" "$dir/$name"
    [ "$kind" = mr ] && printf '2hr\n100yr 3hr\n' >"$dir/events.txt"
    for ((m = 0; m < 1 + $(rand 3); m++)); do mutate "$dir/$name"; done
    [ "$kind" = mr ] && [ "$(rand 4)" = 0 ] && mutate "$dir/events.txt"
    out="${outputs[$(rand ${#outputs[@]})]}"
    [ "$kind" = mw ] || [ "$kind" = mr ] || [ "$kind" = wbnm ] && [ "$out" = "-ts2" ] && out=""
    # shellcheck disable=SC2086
    cmd=(-b $switches $out "$name")
    (cd "$dir" && timeout -s KILL "$limit" "$bin" "${cmd[@]}" </dev/null >console.txt 2>&1)
    rc=$?
    verdict=ok
    if grep -qE 'Sanitizer|runtime error' "$dir/console.txt"; then
      verdict="sanitizer report"
    elif [ $rc -eq 0 ]; then
      grep -q '^Finished\.$' "$dir/console.txt" || verdict="status 0 without Finished."
    elif [ $rc -eq 1 ]; then
      grep -q 'ERROR - ' "$dir/console.txt" || verdict="status 1 without an ERROR line"
    elif [ $rc -eq 137 ]; then
      verdict="killed after ${limit}s"
    else
      verdict="exit status $rc"
    fi
    total=$((total + 1))
    if [ "$verdict" != ok ]; then
      failed=$((failed + 1)); k_fail=$((k_fail + 1))
      mkdir -p "$fails/$kind-$i"
      cp "$dir/$name" "$dir/console.txt" "$fails/$kind-$i/"
      [ -f "$dir/events.txt" ] && cp "$dir/events.txt" "$fails/$kind-$i/"
      echo "quorvet ${cmd[*]}   # $verdict" >"$fails/$kind-$i/cmd"
      echo "FAIL $kind-$i: ${cmd[*]}: $verdict"
    elif [ $rc -eq 0 ]; then
      ok=$((ok + 1)); k_ok=$((k_ok + 1))
    else
      errors=$((errors + 1)); k_err=$((k_err + 1))
    fi
    rm -rf "$dir"
  done
  printf '%-9s %5d inputs: %5d converted, %5d refused with an error, %3d failures\n' \
    "$kind" "$per_kind" "$k_ok" "$k_err" "$k_fail"
done
echo "total $total inputs: $ok converted, $errors refused with an error, $failed failures"
[ "$failed" -eq 0 ]
