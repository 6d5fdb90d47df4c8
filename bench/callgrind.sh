#!/usr/bin/env bash
# Instruction counts of the hot paths on fixed inputs (bench_Workloads under
# valgrind's callgrind), printed next to the counts recorded in
# bench/callgrind-baseline.txt, which the code before the speed-up work gave
# in a Release build. Counts, unlike times, hold on a loaded machine.
#   bench/callgrind.sh [BUILD_DIR] [WORKLOAD...]
#   bench/callgrind.sh --record [BUILD_DIR]   rewrites the baseline file
set -euo pipefail
cd "$(dirname "$0")/.."
record=0
if [ "${1:-}" = "--record" ]; then
  record=1
  shift
fi
build=${1:-build/bench}
[ $# -gt 0 ] && shift
baseline=bench/callgrind-baseline.txt
workloads=("$@")
if [ ${#workloads[@]} -eq 0 ]; then
  workloads=(fit100 merge bolder-yi thinner-yi dismantle-bundled distance40
             fit100-2geom embolden-freetype-yi stroker-freetype-yi distance40-opencv)
fi
# valgrind, and the peers the workload program measures ours beside.
bash tools/install-deps.sh valgrind lib2geom-dev libfreetype-dev libopencv-shape-dev
program=$build/bench/bench_Workloads
if [ ! -x "$program" ] || [ "$build" = build/bench ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORLANE_BENCH=ON -DVORLANE_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target bench_Workloads >/dev/null
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
[ $record -eq 1 ] && echo "# workload instructions (callgrind, Release build, before the speed-up)" >"$baseline"
printf '%-20s %15s %15s %8s\n' workload baseline now ratio
for w in "${workloads[@]}"; do
  if ! valgrind --tool=callgrind --toggle-collect='MeasuredWorkload*' --callgrind-out-file="$out/$w.out" \
    "$program" --once "$w" >/dev/null 2>"$out/$w.log"; then
    printf '%-20s %15s\n' "$w" "not built"
    continue
  fi
  now=$(awk '/^(totals|summary):/ {print $2; exit}' "$out/$w.out")
  if [ $record -eq 1 ]; then
    echo "$w $now" >>"$baseline"
  fi
  before=$(awk -v w="$w" '$1 == w {print $2}' "$baseline")
  ratio=$(awk -v b="${before:-0}" -v n="$now" 'BEGIN { if (b > 0 && n > 0) printf "%.2f", b / n; else print "-" }')
  printf '%-20s %15s %15s %8s\n' "$w" "${before:--}" "$now" "$ratio"
done
echo
"$program" --report
