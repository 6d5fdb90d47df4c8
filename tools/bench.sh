#!/usr/bin/env bash
# Builds the benchmarks and runs every one of them, then any comparison
# scripts under bench/ (which may install their own peers).
set -euo pipefail
cd "$(dirname "$0")/.."
# lib2geom-dev, libfreetype-dev, libopencv-shape-dev: the comparison peers
# of bench_Intersection and bench_Workloads.
bash tools/install-deps.sh lib2geom-dev libfreetype-dev libopencv-shape-dev
jobs=$(nproc)
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVORLANE_BENCH=ON -DVORLANE_TESTS=OFF >/dev/null
cmake --build build/bench -j "$jobs"
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
for s in bench/*.sh; do
  [ -f "$s" ] || continue
  echo "== $s"
  bash "$s"
done
