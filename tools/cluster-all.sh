#!/usr/bin/env bash
# Clusters the strokes of the whole imported glyph set (or the glyph folder
# given), showing each stage's progress and printing its time:
#   tools/cluster-all.sh [GLYPHFOLDER [OUTFOLDER]]
# Defaults: the whole set, imported into build/glyphs-all when it is not
# there yet (tools/import-all.sh), and build/release/cluster-all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
glyphs=${1:-$(bash tools/import-all.sh)}
out=${2:-build/release/cluster-all}
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target vorlane-cluster-all vorlane_host
# The bitmaps (some 3.7 GB for the whole set) go to memory where it can
# hold them rather than to the disk.
scratch=()
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  tmp=$(mktemp -d /dev/shm/vorlane-cluster.XXXXXX)
  trap 'rm -rf "$tmp"' EXIT
  scratch=(--scratch "$tmp")
fi
build/release/vorlane-cluster-all -d "$out" "${scratch[@]}" "$glyphs"
