#!/usr/bin/env bash
# The whole real data set through every export, by one command:
#
#   tools/survey.sh [SURVEY OPTIONS] [GLYPHFOLDER|GLYPHFILE...]
#
# Builds the library and the survey, imports the whole set into
# build/glyphs-all when no folder is given and it is not there yet, then runs
# every export over the glyph files on all cores (build/release/vorlane_survey
# --help lists the options) and prints the per-class tables and the worst
# failures, each with the command that shows it again. Set VORLANE_IMPORT_CACHE
# to a folder that already holds the npm packages of the import.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh >&2
jobs=$(nproc)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs" --target vorlane_survey vorlane_host >&2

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

if ((${#paths[@]} == 0)); then
  all=build/glyphs-all
  if [[ ! -f "$all/DONE" ]]; then
    echo "survey: importing the whole set into $all" >&2
    command -v node >/dev/null && command -v npm >/dev/null || bash tools/install-deps.sh nodejs npm >&2
    cache=(--cache "${VORLANE_IMPORT_CACHE:-build/import-cache}")
    rm -rf "$all"
    node tools/import/import.js --all "${cache[@]}" --out "$all" >&2
    touch "$all/DONE"
  fi
  paths=("$all")
fi
exec build/release/vorlane_survey "${options[@]}" "${paths[@]}"
