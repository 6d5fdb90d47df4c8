'use strict';
// Key points from stroke medians: each median is reduced to the number of key
// points its type has (head, turns, tail), the class's template is the real
// stroke nearest to the class's mean shape, and every stroke is checked
// against it the way the library reads a template: the sense of each turn and
// which ends are hooks.

function segDist2(p, a, b) {
  const dx = b[0] - a[0], dy = b[1] - a[1];
  const l2 = dx * dx + dy * dy;
  let t = l2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2 : 0;
  t = Math.max(0, Math.min(1, t));
  const x = a[0] + t * dx - p[0], y = a[1] + t * dy - p[1];
  return x * x + y * y;
}

// Splits the longest segment until the polyline has at least n points, so a
// short median can still carry n key points.
function densify(points, n) {
  const pts = points.map((p) => p.slice());
  while (pts.length < n) {
    let best = 0, bestLen = -1;
    for (let i = 0; i + 1 < pts.length; i++) {
      const l = Math.hypot(pts[i + 1][0] - pts[i][0], pts[i + 1][1] - pts[i][1]);
      if (l > bestLen) { bestLen = l; best = i; }
    }
    const a = pts[best], b = pts[best + 1];
    pts.splice(best + 1, 0, [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2]);
  }
  return pts;
}

// The n-point sub-polyline (ends kept) with the least squared distance of the
// dropped median points to it: exact, by dynamic programming over the median
// vertices, which are few.
function simplify(median, n) {
  const pts = densify(median, n);
  const m = pts.length;
  if (n < 2) throw new Error('a template needs at least two key points');
  const cost = (i, j) => {
    let s = 0;
    for (let k = i + 1; k < j; k++) s += segDist2(pts[k], pts[i], pts[j]);
    return s;
  };
  // best[k][j]: least cost of reaching vertex j with k segments.
  const best = Array.from({ length: n }, () => new Array(m).fill(Infinity));
  const from = Array.from({ length: n }, () => new Array(m).fill(-1));
  best[0][0] = 0;
  for (let k = 1; k < n; k++) {
    for (let j = k; j < m; j++) {
      for (let i = k - 1; i < j; i++) {
        if (best[k - 1][i] === Infinity) continue;
        const v = best[k - 1][i] + cost(i, j);
        if (v < best[k][j]) { best[k][j] = v; from[k][j] = i; }
      }
    }
  }
  const idx = [m - 1];
  for (let k = n - 1; k > 0; k--) idx.unshift(from[k][idx[0]]);
  return idx.map((i) => pts[i]);
}

const roundPoint = ([x, y]) => [Math.round(x), Math.round(y)];

// As the library tests three integer points: the doubled signed area below
// zero is a clockwise turn (sense 0), anything else sense 1.
function turnSenses(kp) {
  const out = [];
  for (let i = 1; i + 1 < kp.length; i++) {
    const [a, b, c] = [kp[i - 1], kp[i], kp[i + 1]];
    const area = a[0] * b[1] - a[1] * b[0] + b[0] * c[1] - b[1] * c[0] + c[0] * a[1] - c[1] * a[0];
    out.push(area < 0 ? 0 : 1);
  }
  return out.join('');
}

// An end segment shorter than a quarter of the longest marks a hook there;
// two key points have no hook.
function hookEnds(kp) {
  if (kp.length < 3) return '';
  const d = [];
  for (let i = 1; i < kp.length; i++) d.push(Math.hypot(kp[i][0] - kp[i - 1][0], kp[i][1] - kp[i - 1][1]));
  const m = Math.max(0, ...d);
  if (m === 0) return '';
  const head = d[0] / m < 0.25, tail = d[d.length - 1] / m < 0.25;
  return [head ? 'head' : '', tail ? 'tail' : ''].filter(Boolean).join('+');
}

function signature(kp) {
  return { senses: turnSenses(kp), hooks: hookEnds(kp) };
}

function centred(kp) {
  const cx = kp.reduce((s, p) => s + p[0], 0) / kp.length;
  const cy = kp.reduce((s, p) => s + p[1], 0) / kp.length;
  return kp.map(([x, y]) => [x - cx, y - cy]);
}

function shapeDistance(a, b) {
  let s = 0;
  for (let i = 0; i < a.length; i++) s += Math.hypot(a[i][0] - b[i][0], a[i][1] - b[i][1]);
  return s;
}

// samples: [{ kp (rounded key points), char }]. The template comes from the
// samples whose hook ends are the type's and whose turn senses are the most
// common among those (the type's own shape); of these the stroke nearest to
// their mean shape, in its own place in its glyph, is the template.
function deriveTemplate(samples, typeHooks) {
  const withHooks = samples.filter((s) => hookEnds(s.kp) === typeHooks);
  const pool = withHooks.length ? withHooks : samples;
  const count = new Map();
  for (const s of pool) {
    const k = turnSenses(s.kp);
    count.set(k, (count.get(k) || 0) + 1);
  }
  let senses = null, most = -1;
  for (const [k, v] of [...count.entries()].sort()) if (v > most) { most = v; senses = k; }
  const chosen = pool.filter((s) => turnSenses(s.kp) === senses);
  const n = chosen[0].kp.length;
  const mean = Array.from({ length: n }, () => [0, 0]);
  for (const s of chosen) centred(s.kp).forEach((p, i) => { mean[i][0] += p[0] / chosen.length; mean[i][1] += p[1] / chosen.length; });
  let best = null, bestD = Infinity;
  for (const s of chosen) {
    const d = shapeDistance(centred(s.kp), mean);
    if (d < bestD) { bestD = d; best = s; }
  }
  return { kp: best.kp, char: best.char, senses, hooks: hookEnds(best.kp) };
}

// The last segment's share of the longest one, the figure the quarter rule
// reads at the tail.
function tailShare(kp) {
  const d = [];
  for (let i = 1; i < kp.length; i++) d.push(Math.hypot(kp[i][0] - kp[i - 1][0], kp[i][1] - kp[i - 1][1]));
  const m = Math.max(0, ...d);
  return m > 0 ? d[d.length - 1] / m : 0;
}

function agreement(samples, template) {
  let senses = 0, hooks = 0, both = 0;
  for (const s of samples) {
    const sig = signature(s.kp);
    const a = sig.senses === template.senses, b = sig.hooks === template.hooks;
    senses += a; hooks += b; both += a && b;
  }
  const shares = samples.map((s) => tailShare(s.kp)).sort((x, y) => x - y);
  return { total: samples.length, senses, hooks, both, medianTailShare: shares[Math.floor(shares.length / 2)] };
}

module.exports = { simplify, roundPoint, turnSenses, hookEnds, tailShare, signature, deriveTemplate, agreement };
