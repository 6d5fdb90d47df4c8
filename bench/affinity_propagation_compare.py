"""Compares our affinity propagation with scikit-learn's.

Usage: affinity_propagation_compare.py BENCH_PROGRAM

1. Real similarities: strokes of the bundled glyphs (data/glyphs), grouped
   by stroke class as the cluster builder groups them, the first 20 of each
   large class; s(i, j) = -(distance of the strokes' box sizes plus a
   quarter of the difference of their outline lengths). Both must choose
   the same exemplars and give every stroke the same exemplar.
2. Timing: the matrices of 100, 200 and 400 items that the benchmark
   program times, through both (exemplars compared too).

scikit-learn runs with affinity='precomputed', damping 0.5, max_iter 500,
convergence_iter 50 and the preference set to the median of the
off-diagonal similarities, which is the preference our run takes.

Both add a tiny noise to break ties, of a different kind (ours uniform from
a seeded generator, scikit-learn's normal), and real similarities have
ties: the two members of a two-member cluster are equally good exemplars,
and only the noise picks one. So the check hands scikit-learn our noise:
the matrix with our noise already added (our generator and formula, redone
here), the noisy diagonal as the preference, and a random state that adds
nothing. The exemplars must then be equal. The same runs with
scikit-learn's own noise are shown for information.
"""

import glob
import json
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np
from sklearn.cluster import AffinityPropagation
from sklearn.exceptions import ConvergenceWarning

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GROUP_SIZE = 20
GROUPS = 6


def stroke_features(outline):
    nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", outline)]
    pts = list(zip(nums[0::2], nums[1::2]))
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    length = sum(math.dist(pts[k], pts[k + 1]) for k in range(len(pts) - 1))
    return (max(xs) - min(xs), max(ys) - min(ys), length)


def real_groups():
    by_class = {}
    for path in sorted(glob.glob(os.path.join(ROOT, "data", "glyphs", "*.json"))):
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        for glyph in doc["glyphs"]:
            for stroke in glyph["strokes"]:
                by_class.setdefault(stroke["code"] >> 8, []).append(stroke_features(stroke["outline"]))
    large = sorted((c for c, v in by_class.items() if len(v) >= GROUP_SIZE), key=lambda c: -len(by_class[c]))
    groups = []
    for c in large[:GROUPS]:
        f = by_class[c][:GROUP_SIZE]
        n = len(f)
        s = np.zeros((n, n))
        for i in range(n):
            for j in range(n):
                if i != j:
                    s[i, j] = -(math.hypot(f[i][0] - f[j][0], f[i][1] - f[j][1]) + abs(f[i][2] - f[j][2]) / 4)
        groups.append((f"class {c}", s))
    return groups


def write_matrix(path, s):
    n = s.shape[0]
    with open(path, "w") as f:
        f.write(f"{n}\n")
        for row in s:
            f.write(" ".join(repr(float(v)) for v in row) + "\n")


def read_matrix(path):
    with open(path) as f:
        n = int(f.readline())
        return np.loadtxt(f).reshape(n, n) if n else np.zeros((0, 0))


def ours(bench, path):
    out = subprocess.run([bench, "--run", path], check=True, capture_output=True, text=True).stdout
    fields = {line.split()[0]: [int(v) for v in line.split()[1:]] for line in out.splitlines()}
    return fields["exemplars"], fields["labels"], fields["iterations"][0]


def preference(s):
    n = s.shape[0]
    return float(np.median(s[~np.eye(n, dtype=bool)]))


class NoNoise(np.random.RandomState):
    """A random state whose normal draws are all zero."""

    def standard_normal(self, size=None):
        return np.zeros(size)


def with_our_noise(s, seed=0):
    """s with the preference on its diagonal and the noise our run adds
    with this seed: the same generator, draws and formula, cell by cell in
    double precision, then the clamp."""
    n = s.shape[0]
    m = s.copy()
    m.flat[:: n + 1] = preference(s)
    state = seed
    for i in range(n):
        for j in range(n):
            state = (state * 214013 + 2531011) & 0xFFFFFFFF
            draw = (((state >> 16) & 0x7FFF) % 10000) / 10001.0
            m[i, j] += (2.2204e-16 * m[i, j] + 2.2251e-38 * 100.0) * draw
    return np.maximum(m, -1.7977e38)


def theirs(s, shared_noise=False):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ConvergenceWarning)
        if shared_noise:
            m = with_our_noise(s)
            ap = AffinityPropagation(affinity="precomputed", damping=0.5, max_iter=500, convergence_iter=50,
                                     preference=np.diag(m).copy(), random_state=NoNoise(0)).fit(m)
        else:
            ap = AffinityPropagation(affinity="precomputed", damping=0.5, max_iter=500, convergence_iter=50,
                                     preference=preference(s), random_state=0).fit(s)
    centres = [int(c) for c in ap.cluster_centers_indices_]
    return centres, [centres[l] for l in ap.labels_], ap.n_iter_


def compare(name, bench, path, s):
    e1, l1, it1 = ours(bench, path)
    e2, l2, it2 = theirs(s, shared_noise=True)
    e3, l3, _ = theirs(s)
    same = e1 == e2 and l1 == l2
    own = "same" if e1 == e3 and l1 == l3 else f"differs where noise breaks ties: {e3}"
    print(f"  {name:10s} n={s.shape[0]:3d} similarities={s.shape[0] * (s.shape[0] - 1):6d} "
          f"exemplars={len(e1)} iterations {it1}/{it2} {'same' if same else 'DIFFERENT'}"
          f" (with scikit-learn's own noise: {own})")
    if not same:
        print(f"    ours   {e1} {l1}\n    theirs {e2} {l2}")
    return same


def our_times(bench, sizes):
    out = subprocess.run([bench, "--benchmark_filter=BM_AffinityPropagation/", "--benchmark_format=json",
                          "--benchmark_min_time=0.5", "--benchmark_repetitions=3"],
                         check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            n = int(b["run_name"].split("/")[1])
            scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
            times[n] = b["real_time"] * scale
    return [times[n] for n in sizes]


def their_time(s, runs=5):
    samples = []
    for _ in range(runs):
        t = time.perf_counter()
        theirs(s)
        samples.append(time.perf_counter() - t)
    return statistics.median(samples)


def main():
    bench = sys.argv[1]
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        print("Exemplars on real stroke similarities:")
        total = 0
        for name, s in real_groups():
            path = os.path.join(tmp, "real.txt")
            write_matrix(path, s)
            ok &= compare(name, bench, path, s)
            total += s.shape[0] * (s.shape[0] - 1)
        print(f"  {total} similarities in all")

        sizes = [100, 200, 400]
        print("Benchmark matrices:")
        mats = {}
        for n in sizes:
            path = os.path.join(tmp, f"bench{n}.txt")
            subprocess.run([bench, "--write-matrix", str(n), path], check=True)
            mats[n] = read_matrix(path)
            ok &= compare(f"N = {n}", bench, path, mats[n])
        mine = our_times(bench, sizes)
        print("Time per run (medians):")
        print("  N     ours        scikit-learn  scikit-learn / ours")
        for n, t in zip(sizes, mine):
            other = their_time(mats[n])
            print(f"  {n:<5d} {t * 1e3:8.2f} ms  {other * 1e3:8.2f} ms   {other / t:6.1f}")
    if not ok:
        print("exemplars differ from scikit-learn's")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
