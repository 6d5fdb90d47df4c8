#!/usr/bin/env bash
# Imports the whole real glyph set (every character both sources agree on)
# into build/glyphs-all, once: a folder that holds DONE is complete and left
# as it is. Prints the folder. Set VORLANE_IMPORT_CACHE to a folder that
# already holds the npm packages of the import.
set -euo pipefail
cd "$(dirname "$0")/.."
all=build/glyphs-all
if [[ ! -f "$all/DONE" ]]; then
  echo "importing the whole set into $all" >&2
  command -v node >/dev/null && command -v npm >/dev/null || bash tools/install-deps.sh nodejs npm >&2
  rm -rf "$all"
  node tools/import/import.js --all --cache "${VORLANE_IMPORT_CACHE:-build/import-cache}" --out "$all" >&2
  touch "$all/DONE"
fi
echo "$all"
