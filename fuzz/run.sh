#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer + UBSan + libFuzzer)
# and runs each for a while on a corpus seeded from the test fixtures.
#   fuzz/run.sh [seconds per target] [target ...]
# Crashes are written to fuzz/findings/<target>/; keep each as a regression
# test once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}; shift || true
build=build-fuzz
CXX=clang++ cmake -S . -B "$build" -DQUORVET_FUZZ=ON -DQUORVET_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(cd "$build/fuzz" && ls fuzz_* | grep -v '\.' | sed 's/^fuzz_//'))
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"; findings="fuzz/findings/$t"
  mkdir -p "$corpus" "$findings"
  # Seeds: the scenario inputs and the fuzz seeds kept in the tree.
  find tests/scenarios fuzz/seeds/$t -type f -path '*input*' -size -200k -exec cp -n {} "$corpus/" \; 2>/dev/null || true
  [ -d fuzz/seeds/$t ] && cp -n fuzz/seeds/$t/* "$corpus/" 2>/dev/null || true
  echo "== $t: ${seconds}s"
  "$build/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 2>&1 |
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|==.*ERROR|SUMMARY)' || true
done
