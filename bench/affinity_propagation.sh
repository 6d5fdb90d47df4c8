#!/usr/bin/env bash
# Affinity propagation against scikit-learn's (Debian python3-sklearn, the
# system interpreter): the same exemplars on real stroke similarities from
# the bundled glyphs, and both timed on the matrices bench_AffinityPropagation
# times. Exits non-zero when the exemplars differ.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh python3-sklearn
bench=build/bench/bench/bench_AffinityPropagation
if [ ! -x "$bench" ]; then
  cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVORLANE_BENCH=ON -DVORLANE_TESTS=OFF >/dev/null
  cmake --build build/bench -j "$(nproc)" --target bench_AffinityPropagation >/dev/null
fi
exec /usr/bin/python3 bench/affinity_propagation_compare.py "$bench"
