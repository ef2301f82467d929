#!/usr/bin/env bash
# The benchmark: builds quorvet (Release), generates large inputs in a scratch
# folder, converts each workload a few times and prints one table row per
# workload (best time of the runs, highest peak memory of the runs, and the
# ratio to the floor: what reading the same input and writing the same number
# of output bytes costs, measured in the same run), then the micro-benchmarks
# of the number formatter and the list reader.
#
#   bench/run.sh [--quick] [--repeat N] [--no-python] [--no-micro] [--keep DIR]
#
#   --quick      small inputs, for a smoke test of the script itself
#   --repeat N   runs per workload (default 3)
#   --no-python  leave out the pandas/numpy comparison
#   --no-micro   leave out the micro-benchmarks
#   --keep DIR   generate into DIR and keep it (reused by a later run with
#                the same sizes); default: a temporary folder in /dev/shm
#                (or $TMPDIR), removed at the end
#
# The real-file workload copies the largest real WBNM 2017 file of the
# samples folder ($QUORVET_SAMPLES_DIR, else ../shared/samples beside the
# checkout) into the scratch folder; without it that row is left out.
#
# It installs nothing: bench/install-deps.sh installs Google Benchmark and
# Debian's pandas/numpy. Without them the ratio column and the
# micro-benchmarks are left out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

quick=0 repeat=3 python=1 micro=1 keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --repeat) repeat="$2"; shift ;;
    --no-python) python=0 ;;
    --no-micro) micro=0 ;;
    --keep) keep="$2"; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUORVET_BENCH=ON -DQUORVET_TESTS=OFF \
  >/dev/null
cmake --build "$build" -j2 >/dev/null
quorvet="$build/quorvet"
gen="$build/bench/quorvet_gen"
measure="$build/bench/quorvet_measure"

pyexe=/usr/bin/python3
if [ "$python" = 1 ] && ! "$pyexe" -c 'import pandas, numpy' 2>/dev/null; then
  echo "(no pandas/numpy for $pyexe: ratio column left out; see bench/install-deps.sh)"
  python=0
fi

if [ -n "$keep" ]; then
  work="$keep"
  mkdir -p "$work"
else
  # Memory-backed where the machine has it, so that a busy disk does not
  # show in the figures.
  scratch="${TMPDIR:-/tmp}"
  [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
  work="$(mktemp -d "$scratch/quorvet-bench.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi
in="$work/in"
mkdir -p "$in"

# Sizes: locations/hydrographs/nodes x rows/steps/values.
if [ "$quick" = 1 ]; then
  urbs=(100 500) xp=(200 500) wbnm=(50 200) rafts=(200 200) many=(30 20 200) big=(1000 1000)
  swmm5=(200 500) large=(4 100 500) real_copies=2 group=(20 20 200 20)
  year=(50 1000) cont=(5 1000) wide=(344 183) select=5
else
  urbs=(1000 5000) xp=(2000 5000) wbnm=(500 2000) rafts=(2000 2000) many=(300 20 200)
  big=(10000 10000) swmm5=(2000 5000) large=(40 100 2000) real_copies=20 group=(20 100 2000 200)
  # A year of 5-minute periods (a 2.7 GB file), a continuous URBS run, and
  # the shape of a large real WBNM model: many subareas, short hydrographs.
  year=(500 105120) cont=(50 105120) wide=(3440 183) select=50
fi
# group: URBS files, locations, values of the first file, values more in each next one.

# Each input is generated once per size; a stamp names the size it holds.
generate() {  # name, then the generator's arguments
  local name="$1"
  shift
  local stamp="$in/$name.stamp"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$*" ]; then return; fi
  "$gen" "$@"
  echo "$*" >"$stamp"
}
echo "Generating inputs in $work ..."
generate urbs urbs "$in/Bench.q" "${urbs[@]}"
generate xp xp "$in/bench.int" "${xp[@]}" 1
generate swmm5 swmm5 "$in/bench_swmm5.out" "${swmm5[@]}"
generate wbnm wbnm "$in/Bench_Meta.out" "${wbnm[@]}"
generate rafts rafts "$in/Bench.tot" "${rafts[@]}"
mkdir -p "$in/many"
generate many wbnm-many "$in/many" "${many[@]}"
mkdir -p "$in/large"
generate large wbnm-many "$in/large" "${large[@]}"

# A group of URBS files of different lengths, twice: named so that the
# sorted order (the order of conversion) is growing in one folder and
# shrinking in the other. Its peak memory should be that of its largest
# file, in either order.
group_files() {  # folder, files, locations, first values, step
  local folder="$1" files="$2" locations="$3" first="$4" step="$5" k
  rm -rf "$folder/growing" "$folder/shrinking"
  mkdir -p "$folder/growing" "$folder/shrinking"
  for k in $(seq 1 "$files"); do
    "$gen" urbs "$folder/growing/G$(printf %03d "$k").q" "$locations" $((first + (k - 1) * step))
    cp "$folder/growing/G$(printf %03d "$k").q" "$folder/shrinking/S$(printf %03d $((files + 1 - k))).q"
  done
}
if [ ! -f "$in/group.stamp" ] || [ "$(cat "$in/group.stamp")" != "${group[*]}" ]; then
  group_files "$in/group" "${group[@]}"
  echo "${group[*]}" >"$in/group.stamp"
fi

# Copies of the largest real file: one alone is converted too quickly to
# time well.
samples="${QUORVET_SAMPLES_DIR:-$root/../shared/samples}"
real=""
if [ -d "$samples/wbnm2017" ]; then
  real=$(ls -S "$samples"/wbnm2017/*_Meta.out 2>/dev/null | head -1)
fi
if [ -n "$real" ]; then
  rm -rf "$in/real"
  mkdir -p "$in/real"
  for k in $(seq -w 1 "$real_copies"); do cp "$real" "$in/real/R${k}_Meta.out"; done
fi
generate big xp "$in/limits.int" "${big[@]}" 1
generate year swmm5 "$in/year_swmm5.out" "${year[@]}"
generate cont urbs "$in/Cont.q" "${cont[@]}"
generate wide wbnm "$in/Wide_Meta.out" "${wide[@]}"
# The first nodes of the year's file, by name, for the selection row.
for k in $(seq 1 "$select"); do printf 'J%05d\n' "$k"; done >"$in/select.txt"

mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1e6 }'; }
bytes() { du -cb "$@" | tail -1 | cut -f1; }

# One measured run in a fresh output folder: prints "seconds peak_kb cpu".
run_once() {  # folder, command...
  local out="$1"
  shift
  rm -rf "$out"
  mkdir -p "$out"
  "$measure" -C "$out" -o "$work/last" "$@"
  local s kb status cpu
  read -r s kb status cpu <"$work/last"
  if [ "$status" != 0 ]; then
    echo "FAILED (status $status): $*" >&2
    exit 1
  fi
  echo "$s $kb $cpu"
}

# The floor of a workload: reading its input and writing as many bytes as
# quorvet wrote, nothing else ("seconds" of the best run).
floor() {  # output bytes, input files...
  local outb="$1" best="" s
  shift
  for _ in $(seq "$repeat"); do
    read -r s _ _ < <(run_once "$work/floorout" sh -c \
      'n=$1; shift; cat "$@" >/dev/null && head -c "$n" /dev/zero >out' sh "$outb" "$@")
    if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$s"; fi
  done
  rm -rf "$work/floorout"
  echo "$best"
}

rows=()
values=""  # values converted by the next workload, when its ns/value is wanted
# name, input (file or folder), python kind ("" for none), target, floor
# target (the highest ratio to the floor), quorvet args...
workload() {
  local name="$1" input="$2" pykind="$3" target="$4" floor_target="$5"
  shift 5
  local best="" bestcpu="" peak=0 s kb cpu
  for _ in $(seq "$repeat"); do
    read -r s kb cpu < <(run_once "$work/out" "$quorvet" "$@")
    if [ -z "$s" ]; then
      echo "quorvet failed on workload \"$name\"; stopping." >&2
      exit 1
    fi
    if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$s"; fi
    if [ -z "$bestcpu" ] || awk -v a="$cpu" -v b="$bestcpu" 'BEGIN { exit !(a < b) }'; then
      bestcpu="$cpu"
    fi
    [ "$kb" -gt "$peak" ] && peak="$kb"
  done
  local inb outb inputs
  if [ -d "$input" ]; then inputs=("$input"/*); else inputs=("$input"); fi
  inb=$(bytes "${inputs[@]}")
  outb=$(bytes "$work/out")
  local goal="<=${floor_target}x floor"
  [ -n "$target" ] && goal="$target, $goal"
  local fl xfl
  fl=$(floor "$outb" "${inputs[@]}")
  xfl=$(awk -v q="$best" -v f="$fl" 'BEGIN { printf "%.2f", q / f }')
  local pys="-" ratio="-"
  if [ "$python" = 1 ] && [ -n "$pykind" ]; then
    read -r pys _ < <(run_once "$work/pyout" "$pyexe" "$root/bench/pandas_compare.py" "$pykind" "$input")
    if [ -n "$pys" ]; then
      ratio=$(awk -v p="$pys" -v q="$best" 'BEGIN { printf "%.1f", p / q }')
    else
      pys="failed"  # the row stands; run bench/pandas_compare.py by hand to see why
    fi
  fi
  local nsv="-"
  [ -n "$values" ] && nsv=$(awk -v s="$best" -v n="$values" 'BEGIN { printf "%.2f", s * 1e9 / n }')
  values=""
  rows+=("$name|$(mb "$inb")|$(mb "$outb")|$best|$bestcpu|$fl|$xfl|$nsv|$(awk -v b="$inb" -v s="$best" 'BEGIN { printf "%.0f", b / 1e6 / s }')|$(awk -v k="$peak" 'BEGIN { printf "%.1f", k * 1024 / 1e6 }')|$pys|$ratio|$goal")
  echo "  $name: ${best}s (floor ${fl}s)"
}

echo "Running each workload $repeat times ..."
values=$((urbs[0] * urbs[1]))
workload "URBS ${urbs[0]}x${urbs[1]} -> .csv" "$in/Bench.q" urbs ">=15x pandas" 2 \
  -b -urbs -csv "$in/Bench.q"
values=$((xp[0] * xp[1]))
workload "XP layout 1 ${xp[0]}x${xp[1]} -> .ts1" "$in/bench.int" xp ">=8x numpy, <=90 MB" 1.5 \
  -b -xp "$in/bench.int"
values=$((swmm5[0] * swmm5[1]))
workload "SWMM 5 ${swmm5[0]}x${swmm5[1]} nodes -> .ts1" "$in/bench_swmm5.out" "" \
  ">= XP layout 1" 1.5 -b -xp "$in/bench_swmm5.out"
values=$((wbnm[0] * wbnm[1]))
workload "WBNM ${wbnm[0]}x${wbnm[1]} -> .ts1" "$in/Bench_Meta.out" wbnm ">=250 MB/s" 2 \
  -b "$in/Bench_Meta.out"
values=$((rafts[0] * rafts[1]))
workload "XP-RAFTS ${rafts[0]}x${rafts[1]} -> .ts1" "$in/Bench.tot" rafts ">=250 MB/s" 2 \
  -b -rafts "$in/Bench.tot"
workload "${many[0]} WBNM ${many[1]}x${many[2]}, one wildcard" "$in/many" wbnm-many \
  "<=2 ms/file" 2 -b "$in/many/*_Meta.out"
# Groups with one worker and with two: the same files, the same output.
for w in 1 2; do
  workload "${many[0]} WBNM ${many[1]}x${many[2]}, one wildcard, $w worker(s)" "$in/many" "" \
    "" 2 -b -workers$w "$in/many/*_Meta.out"
  workload "${large[0]} WBNM ${large[1]}x${large[2]}, one wildcard, $w worker(s)" "$in/large" "" \
    "" 2 -b -workers$w "$in/large/*_Meta.out"
done
if [ -n "$real" ]; then
  workload "$real_copies x real WBNM 2017 $(basename "$real")" "$in/real" "" "" 2 \
    -b "$in/real/*_Meta.out"
fi
workload "XP layout 1 ${big[0]}x${big[1]} -> .ts1" "$in/limits.int" "" "completes, <=600 MB" 1.5 \
  -b -xp "$in/limits.int"
# Long and wide inputs: the cost of a value (ns/value) as in the shorter
# workloads above, peak memory the kept columns plus a bounded window.
values=$((year[0] * year[1]))
workload "SWMM 5 ${year[0]}x${year[1]} nodes (a year of 5 min) -> .ts1" "$in/year_swmm5.out" "" \
  "ns/value as 2000x5000, <=columns+64 MB" 1.5 -b -xp "$in/year_swmm5.out"
if "$quorvet" -help | grep -q -- "-select"; then
  values=$((select * year[1]))
  workload "SWMM 5 ${year[0]}x${year[1]}, -select $select nodes -> .ts1" "$in/year_swmm5.out" "" \
    "<=300 MB" 1.5 -b -xp -select "$in/select.txt" "$in/year_swmm5.out"
fi
values=$((cont[0] * cont[1]))
workload "URBS ${cont[0]}x${cont[1]} (continuous) -> .csv" "$in/Cont.q" "" \
  "ns/value as 1000x5000" 2 -b -urbs -csv "$in/Cont.q"
values=$((wide[0] * wide[1]))
workload "WBNM ${wide[0]}x${wide[1]} -> .ts1" "$in/Wide_Meta.out" "" "" 1.5 -b "$in/Wide_Meta.out"
# Memory given back from file to file: the four peaks within 10% of each other.
group_name="${group[0]} URBS ${group[1]}x${group[2]}..$((group[2] + (group[0] - 1) * group[3]))"
for w in 1 2; do
  for order in growing shrinking; do
    workload "$group_name, $order, $w worker(s)" "$in/group/$order" "" "peak as the others" 2 \
      -b -urbs -workers$w "$in/group/$order/*.q"
  done
done
rm -rf "$work/out" "$work/pyout"

echo
{
  echo "workload|input MB|output MB|seconds|cpu s|floor s|x floor|ns/value|MB/s|peak MB|pandas s|x pandas|target"
  printf '%s\n' "${rows[@]}"
} | awk -F'|' '
  { for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } n = NF }
  END {
    for (r = 1; r <= NR; ++r) {
      line = ""
      for (i = 1; i <= n; ++i) {
        if (i == n) line = line cell[r, i]
        else if (i == 1) line = line sprintf("%-*s", w[i], cell[r, i])
        else line = line sprintf("%*s", w[i], cell[r, i])
        if (i < n) line = line "  "
      }
      print line
    }
  }'
files="${many[0]}"
best_many=$(printf '%s\n' "${rows[5]}" | cut -d'|' -f4)
echo "Many small files: $(awk -v s="$best_many" -v n="$files" 'BEGIN { printf "%.2f", s * 1000 / n }') ms per file, start-up included."
echo "Machine: $(nproc) cores; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$micro" = 1 ]; then
  echo
  if [ -x "$build/bench/quorvet_micro" ]; then
    "$build/bench/quorvet_micro" --benchmark_min_time=0.3
  else
    echo "(no Google Benchmark: micro-benchmarks left out; see bench/install-deps.sh)"
  fi
fi
