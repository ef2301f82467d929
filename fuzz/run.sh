#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them one after another, each for the
# given number of seconds, on one core.
#
#   fuzz/run.sh [seconds per target] [target ...]     (default 60, all)
#
# Corpora grow in build-fuzz/corpus/<target>/, seeded from the scenario
# inputs of the matching input kind and fuzz/seeds/. Crash, timeout
# and out-of-memory inputs go to fuzz/findings/<target>/; once fixed, move
# each to tests/fuzz_regressions/<target>/. A line per target with its
# executions, seconds, peak RSS and findings ends the output (also kept in
# build-fuzz/last-run.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}; shift || true
build=build-fuzz
CXX=${CXX:-clang++} cmake -S . -B "$build" -DQUORVET_FUZZ=ON -DQUORVET_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(list_reader number_format wbnm_reader rafts_reader
  rorb_reader urbs_reader durna_reader rows_reader xp_format xp_reader swmm5_reader)

# The input switch whose scenario inputs seed a target ("" for WBNM, the
# default input; "*" for every text input).
switch_of() {
  case $1 in
    wbnm_reader) echo "" ;; rafts_reader) echo -rafts ;; rorb_reader) echo -rorb ;;
    urbs_reader) echo -urbs ;; durna_reader) echo -durna ;; rows_reader) echo -rows ;;
    xp_*) echo -xp ;; list_reader) echo "*" ;; *) echo none ;;
  esac
}

seed() {  # target corpus
  local t=$1 corpus=$2 sw kinds='-(rafts|rorb|urbs|xp|durna|rows)$'
  sw=$(switch_of "$t")
  for dir in tests/scenarios/*/; do
    [ -d "$dir/input" ] || continue
    local kind
    kind=$(grep -ixE -- "$kinds" "$dir/cmd" | head -1 | tr 'A-Z' 'a-z' || true)
    if [ "$sw" = "*" ] && [ "$kind" != -xp ] || [ "$sw" != none ] && [ "$kind" = "$sw" ]; then
      for f in "$dir"input/*; do [ -f "$f" ] && cp "$f" "$corpus/$(basename "$dir")_$(basename "$f")"; done
    fi
  done
  case $t in xp_*) cp fuzz/seeds/xp/* "$corpus/" ;; esac
  if [ -d "fuzz/seeds/$t" ]; then cp fuzz/seeds/$t/* "$corpus/"; fi
}

summary=$build/last-run.txt
: >"$summary"
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"; findings="fuzz/findings/$t"; log="$build/fuzz-$t.log"
  mkdir -p "$corpus" "$findings"
  seed "$t" "$corpus"
  echo "== $t: ${seconds}s"
  : >"$log"
  # libFuzzer stops at a finding (non-zero status); it is started again on
  # the grown corpus until the target has had its time.
  left=$seconds execs=0 rss=0 ran=0
  while [ "$left" -gt 0 ]; do
    start=$(date +%s)
    status=0
    "$build/fuzz/fuzz_$t" "$corpus" -max_total_time="$left" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 \
      >"$log.part" 2>&1 || status=$?
    cat "$log.part" >>"$log"
    used=$(($(date +%s) - start))
    ran=$((ran + used)) left=$((left - used))
    n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log.part" | grep -o '[0-9]*$' || echo 0)
    r=$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$log.part" | grep -o '[0-9]*$' || echo 0)
    execs=$((execs + n)); [ "$r" -gt "$rss" ] && rss=$r
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*Test unit written)' "$log.part" || true
    [ "$status" -ne 0 ] && [ "$used" -gt 0 ] || break
  done
  rm -f "$log.part"
  found=$(find "$findings" -type f | wc -l)
  echo "$t executions=$execs seconds=$ran peak_rss_mb=$rss findings=$found" | tee -a "$summary"
done
