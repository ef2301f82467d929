#!/usr/bin/env bash
# Installs what the benchmark uses beyond the normal build: Google Benchmark
# for the micro-benchmarks and Debian's pandas/numpy for the comparison
# scripts (they go to /usr/bin/python3). bench/run.sh itself installs nothing.
set -euo pipefail
need=()
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
/usr/bin/python3 -c 'import pandas, numpy' 2>/dev/null || need+=(python3-pandas python3-numpy)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
