#!/usr/bin/python3
"""Trains the stroke classifier and writes its model, its figures and its
confusion picture.

    /usr/bin/python3 tools/train-classifier.py GLYPHFOLDER [--build build/release]

GLYPHFOLDER is an imported glyph set (tools/import/import.js --all). The
strokes are rendered by the library's own renderer (vorlane-strokeset, built
in the build folder), so training sees the pixels a clustering run gives the
classifier. Characters are split by a hash of their code: one in five is
held out and never trained on; the figures are measured on those. Needs
python3-sklearn and python3-numpy (Debian).
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time

import numpy as np
from sklearn.neural_network import MLPClassifier

FEATURE_SIDE = 56
HEAD = 12  # glyph code, stroke index, class: three int32
POOL = 2
HIDDEN = (128,)
EPOCHS = 40
MIN_TRAIN = 50  # classes with fewer training strokes are not in the goal


def held_out(codes):
    # Knuth's multiplicative hash: a fixed, even spread of characters.
    return ((codes.astype(np.uint64) * np.uint64(2654435761)) % np.uint64(2**32)) % np.uint64(5) == 0


def load(path):
    rows = np.fromfile(path, dtype=np.uint8).reshape(-1, HEAD + FEATURE_SIDE * FEATURE_SIDE)
    head = rows[:, :HEAD].copy().view("<i4")
    return head[:, 0], head[:, 2], rows[:, HEAD:]


def features(ink, pool):
    x = ink.reshape(-1, FEATURE_SIDE // pool, pool, FEATURE_SIDE // pool, pool).astype(np.float32)
    # The sum over the block scaled once, as the classification program does.
    return (x.sum(axis=(2, 4)) * np.float32(1.0 / (255.0 * pool * pool))).reshape(len(ink), -1)


def write_model(path, model, pool):
    with open(path, "wb") as f:
        f.write(b"VSM1")
        f.write(struct.pack("<II", pool, len(model.coefs_)))
        for w, b in zip(model.coefs_, model.intercepts_):
            f.write(struct.pack("<II", w.shape[0], w.shape[1]))
            f.write(np.ascontiguousarray(w.T, dtype="<f4").tobytes())
            f.write(np.asarray(b, dtype="<f4").tobytes())
        f.write(struct.pack("<I", len(model.classes_)))
        f.write(np.asarray(model.classes_, dtype="<i4").tobytes())


def confusion_svg(path, classes, matrix):
    n = len(classes)
    cell, margin = 22, 40
    size = margin + n * cell + 10
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size + 20}" '
           f'font-family="sans-serif" font-size="10">',
           f'<text x="{margin}" y="12">held-out strokes: true class (rows) against label (columns), share of the row</text>']
    for i, c in enumerate(classes):
        out.append(f'<text x="{margin - 4}" y="{margin + 20 + i * cell + 15}" text-anchor="end">{c}</text>')
        out.append(f'<text x="{margin + i * cell + 11}" y="{margin + 14}" text-anchor="middle">{c}</text>')
    for i in range(n):
        total = matrix[i].sum()
        for j in range(n):
            share = matrix[i, j] / total if total else 0.0
            if matrix[i, j] == 0:
                continue
            grey = int(round(255 * (1 - share ** 0.5)))
            colour = f"rgb({grey},{grey},255)" if i == j else f"rgb(255,{grey},{grey})"
            out.append(f'<rect x="{margin + j * cell}" y="{margin + 20 + i * cell}" width="{cell - 1}" '
                       f'height="{cell - 1}" fill="{colour}"><title>{classes[i]} as {classes[j]}: '
                       f'{matrix[i, j]}</title></rect>')
    out.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("glyphs")
    ap.add_argument("--build", default=os.path.join(root, "build/release"))
    ap.add_argument("--model", default=os.path.join(root, "data/vorlane/RecogStroke/strokeModel.bin"))
    ap.add_argument("--report", default=os.path.join(root, "tools/classifier/figures.md"))
    ap.add_argument("--confusion", default=os.path.join(root, "tools/classifier/confusion.svg"))
    args = ap.parse_args()

    strokeset = os.path.join(args.build, "tools/vorlane-strokeset")
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "strokes.bin")
        t = time.time()
        subprocess.run([strokeset, args.glyphs, data], check=True)
        print(f"rendered in {time.time() - t:.1f} s", file=sys.stderr)
        codes, labels, ink = load(data)

    test = held_out(codes)
    x = features(ink, POOL)
    model = MLPClassifier(hidden_layer_sizes=HIDDEN, max_iter=EPOCHS, batch_size=256, alpha=1e-4,
                          random_state=0, early_stopping=False)
    t = time.time()
    model.fit(x[~test], labels[~test])
    print(f"trained in {time.time() - t:.1f} s", file=sys.stderr)
    predicted = model.predict(x[test])
    truth = labels[test]

    classes, train_counts = np.unique(labels[~test], return_counts=True)
    train_of = dict(zip(classes, train_counts))
    goal = np.array([train_of.get(c, 0) >= MIN_TRAIN for c in truth])
    all_classes = sorted(set(classes) | set(truth))
    index = {c: i for i, c in enumerate(all_classes)}
    matrix = np.zeros((len(all_classes), len(all_classes)), dtype=np.int64)
    for t_, p_ in zip(truth, predicted):
        matrix[index[t_], index[p_]] += 1

    lines = [f"Held out: {test.sum()} strokes of {len(np.unique(codes[test]))} characters; "
             f"trained on {(~test).sum()} strokes of {len(np.unique(codes[~test]))} characters.",
             "",
             f"- all held-out strokes: {(predicted == truth).mean() * 100:.2f}% labelled with their class",
             f"- classes with at least {MIN_TRAIN} training strokes: {(predicted[goal] == truth[goal]).mean() * 100:.2f}%",
             "",
             "| class | trained | held out | right | most often taken for |",
             "|---|---|---|---|---|"]
    for c in all_classes:
        row = matrix[index[c]]
        n = row.sum()
        if n == 0:
            continue
        wrong = row.copy()
        wrong[index[c]] = 0
        other = ", ".join(f"{all_classes[j]} ({wrong[j]})" for j in np.argsort(-wrong)[:2] if wrong[j] > 0) or "–"
        lines.append(f"| {c} | {train_of.get(c, 0)} | {n} | {row[index[c]] / n * 100:.1f}% | {other} |")
    os.makedirs(os.path.dirname(args.model), exist_ok=True)
    write_model(args.model, model, POOL)
    with open(args.report, "w") as f:
        f.write("\n".join(lines) + "\n")
    confusion_svg(args.confusion, all_classes, matrix)
    print("\n".join(lines))


if __name__ == "__main__":
    main()
