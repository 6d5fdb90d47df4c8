#!/usr/bin/env bash
# Retrains the stroke classifier from an imported glyph set in one command:
#   tools/train-classifier.sh GLYPHFOLDER
# for instance on the whole set, imported first:
#   tools/train-classifier.sh "$(tools/import-all.sh)"
# Writes data/vorlane/RecogStroke/strokeModel.bin, tools/classifier/figures.md
# (the README's classifier table) and tools/classifier/confusion.svg.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 GLYPHFOLDER" >&2; exit 2; }
cd "$(dirname "$0")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target vorlane-strokeset classification
/usr/bin/python3 tools/train-classifier.py "$1" --build build/release
