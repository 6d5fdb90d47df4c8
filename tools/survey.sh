#!/usr/bin/env bash
# The whole real data set through every export, by one command:
#
#   tools/survey.sh [--sanitize] [SURVEY OPTIONS] [GLYPHFOLDER|GLYPHFILE...]
#
# Builds the library and the survey, imports the whole set into
# build/glyphs-all when no folder is given and it is not there yet, then runs
# every export over the glyph files on all cores (build/release/vorlane_survey
# --help lists the options) and prints the per-class tables and the worst
# failures, each with the command that shows it again. Set VORLANE_IMPORT_CACHE
# to a folder that already holds the npm packages of the import.
#
# --sanitize builds and runs the survey under AddressSanitizer and
# UndefinedBehaviorSanitizer (optimised, in build/sanitize-rwdi), stopping at
# the first report. The allocator's quarantine is kept small so that a
# worker per core stays within a few hundred MB together.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh >&2
jobs=$(nproc)
build=build/release
sanitize=()
if [[ "${1:-}" == --sanitize ]]; then
  shift
  build=build/sanitize-rwdi
  sanitize=(-DVORLANE_SANITIZE=ON -DVORLANE_TESTS=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=2:malloc_context_size=5
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${sanitize[@]}" >/dev/null
cmake --build "$build" -j "$jobs" --target vorlane_survey vorlane_host >&2

options=()
paths=()
while (($#)); do
  case "$1" in
    --jobs|--stages|--templates|--worst|--stroke|--records)
      options+=("$1" "${2:?$1 needs a value}")
      shift 2 ;;
    -*) options+=("$1"); shift ;;
    *) paths+=("$1"); shift ;;
  esac
done

((${#paths[@]} > 0)) || paths=("$(bash tools/import-all.sh)")
exec "$build/vorlane_survey" "${options[@]}" "${paths[@]}"
