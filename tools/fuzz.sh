#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan+UBSan) and runs each for
# SECONDS (default 60) on its corpus: the seeds made from the bundled data,
# the inputs it found before (build/fuzz/corpus/TARGET, kept between runs)
# and every input that once broke it (tests/fuzz/regressions/TARGET).
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# FUZZ_JOBS targets run at once (default 1; each uses one core). A crash,
# sanitizer report, timeout or memory overrun leaves its input in
# build/fuzz/artifacts/TARGET/ and makes the script fail; copy the input to
# tests/fuzz/regressions/TARGET/ once it is mended, so the tests replay it.
# Logs, with libFuzzer's final counts, are in build/fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
jobs=${FUZZ_JOBS:-1}

bash tools/install-deps.sh clang-14 libclang-rt-14-dev
cxx=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$cxx" ] || { echo "fuzz.sh: clang++ not found" >&2; exit 1; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S tests/fuzz -B build/fuzz -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" >/dev/null
cmake --build build/fuzz -j "$(nproc)"

if [ $# -gt 0 ]; then targets=("$@"); else mapfile -t targets < build/fuzz/targets.txt; fi
build/fuzz/vorlane_fuzz_seeds build/fuzz/seeds "${targets[@]}"

# Per target: the longest input and the time one input may take. Outline
# inputs are 17 bytes a record; files and libraries need room for a few
# glyphs. Sanitized code runs two to three times slower than the optimised
# build, so 2 s here stands for 1 s there. Nesting contours of int16 extent
# scans regions of up to 65,000 rows, which the sanitizers slow far more
# (a kept label-file input takes 10.6 s here and 0.6 s optimised), so the
# targets that nest wait longer.
options() {
  case "$1" in
    label-file) echo "-max_len=32768 -timeout=25" ;;
    nesting) echo "-max_len=2048 -timeout=25" ;;
    qrx-reader|glyph-file|stroke-render) echo "-max_len=32768 -timeout=2" ;;
    template-file|svg-path) echo "-max_len=4096 -timeout=2" ;;
    *) echo "-max_len=2048 -timeout=2" ;;
  esac
}

run() {
  local t=$1 regressions=()
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/artifacts/$t" build/fuzz/logs
  [ -d "tests/fuzz/regressions/$t" ] && regressions=("tests/fuzz/regressions/$t")
  # shellcheck disable=SC2046
  if build/fuzz/fuzz-"$t" $(options "$t") -rss_limit_mb=2048 -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$t/" "build/fuzz/corpus/$t" "build/fuzz/seeds/$t" "${regressions[@]}" \
      >"build/fuzz/logs/$t.log" 2>&1; then
    echo "$t: $(grep -E '^#[0-9]+' "build/fuzz/logs/$t.log" | tail -1)"
  else
    echo "$t: FAILED, see build/fuzz/logs/$t.log and build/fuzz/artifacts/$t/" >&2
    return 1
  fi
}

failed=0
pids=()
for t in "${targets[@]}"; do
  run "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
