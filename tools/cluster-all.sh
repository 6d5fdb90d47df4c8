#!/usr/bin/env bash
# Clusters the strokes of the whole imported glyph set (or the glyph folder
# given), showing each stage's progress and printing its time:
#   tools/cluster-all.sh [GLYPHFOLDER [OUTFOLDER]]
# Defaults: /work/data/glyphs-all, build/release/cluster-all.
set -euo pipefail
cd "$(dirname "$0")/.."
glyphs=${1:-/work/data/glyphs-all}
out=${2:-build/release/cluster-all}
bash tools/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target vorlane-cluster-all vorlane_host
build/release/vorlane-cluster-all -d "$out" "$glyphs"
