#!/usr/bin/env bash
# The main job on bundled data: installs the packages that are missing,
# builds the library and the host program, then has the host program load
# libvorlane.so, start it and check the strokes of the sample glyph file and
# of the bundled real glyphs, and draw the bundled glyphs as SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs" --target vorlane_host
echo "== check: the parts of every stroke against its class template"
build/release/vorlane_host check data/samples/sample-glyphs.json
echo "== svg: the bundled glyphs with their stroke codes"
build/release/vorlane_host svg -o build/release/glyphs.svg data/glyphs/*.json
echo "build/release/glyphs.svg (an index of pages)"
echo "== dismantle: every stroke of the bundled real glyphs cut into its parts"
build/release/vorlane_host dismantle -o build/release/parts.json --svg build/release/parts.svg data/glyphs/*.json \
  > build/release/dismantle-glyphs.txt
echo "$(grep -c ': [1-9][0-9]* parts' build/release/dismantle-glyphs.txt) of $(grep -c '^  stroke' build/release/dismantle-glyphs.txt) strokes cut into parts: build/release/dismantle-glyphs.txt, build/release/parts.json, build/release/parts.svg"
echo "== check: every stroke of the bundled real glyphs, with the parts just cut"
build/release/vorlane_host check build/release/parts.json > build/release/check-glyphs.txt
echo "$(grep -c '^glyph' build/release/check-glyphs.txt) glyphs, $(grep -c '^  stroke' build/release/check-glyphs.txt) strokes checked, $(grep -c '^    problem' build/release/check-glyphs.txt) problems: build/release/check-glyphs.txt"
echo "== reform: a bevelled head on the stroke of 一, carried over every stroke of its code in 三"
build/release/vorlane_host dismantle -o build/release/one-parts.json --fresh data/glyphs/4e00.json > /dev/null
# The head part of 一 as dismantled, its cut line kept, its round end made
# square with a bevel at the upper corner.
build/release/vorlane_host reform -o build/release/reformed.json --svg build/release/reform.svg \
  --edit 0 "M 252 539 L 246 473 L 135 480 L 103 512 L 103 530 L 180 553 Z" \
  data/glyphs/4e09.json build/release/one-parts.json
echo "build/release/reformed.json, build/release/reform.svg"
echo "== cluster: the bundled glyphs clustered (classifier labels, exemplars per label)"
build/release/vorlane_host cluster -d build/release/cluster -o build/release/clustered.json \
  --svg build/release/exemplars.svg data/glyphs/*.json > build/release/cluster-glyphs.txt
head -1 build/release/cluster-glyphs.txt
echo "build/release/clustered.json, build/release/exemplars.svg, build/release/cluster/ (strokeCluster.qrx, stokeFrom.txt, labels_cluster.txt)"
