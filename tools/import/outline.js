'use strict';
// Stroke outlines: from the source's SVG paths (1024 box, y up) to glyph
// units (em 1000, y down), oriented the way the library walks a stroke.

const SCALE = 1000 / 1024;

function toGlyph([x, y]) {
  return [x * SCALE, (900 - y) * SCALE];
}

// Parses an absolute path of one contour: M once, then L, Q, C, ending in Z.
// Returns { start, segs: [{ kind: 'L'|'Q'|'C', pts: [[x, y], ...] }] } where
// pts are the points after the segment's start (1, 2 or 3 of them).
function parsePath(d) {
  const tokens = d.match(/[MLQCZ]|-?\d+(?:\.\d+)?(?:e-?\d+)?/gi);
  if (!tokens) throw new Error(`empty path: ${d}`);
  let i = 0;
  const num = () => {
    const v = Number(tokens[i++]);
    if (!Number.isFinite(v)) throw new Error(`bad number in path: ${d}`);
    return v;
  };
  const point = () => [num(), num()];
  if (tokens[i++] !== 'M') throw new Error(`path must start with M: ${d}`);
  const start = point();
  const segs = [];
  let closed = false;
  while (i < tokens.length) {
    const cmd = tokens[i++];
    if (cmd === 'L') segs.push({ kind: 'L', pts: [point()] });
    else if (cmd === 'Q') segs.push({ kind: 'Q', pts: [point(), point()] });
    else if (cmd === 'C') segs.push({ kind: 'C', pts: [point(), point(), point()] });
    else if (cmd === 'Z') { closed = true; break; }
    else throw new Error(`unsupported path command ${cmd}: ${d}`);
  }
  if (!closed || i !== tokens.length) throw new Error(`path must end in a single Z: ${d}`);
  return { start, segs };
}

function mapContour(c, f) {
  return { start: f(c.start), segs: c.segs.map((s) => ({ kind: s.kind, pts: s.pts.map(f) })) };
}

// A quadratic is a cubic whose controls lie two thirds of the way to the
// quadratic control from either end; the curve is the same.
function elevate(c) {
  let p0 = c.start;
  const segs = c.segs.map((s) => {
    let out = s;
    if (s.kind === 'Q') {
      const [q, p2] = s.pts;
      out = {
        kind: 'C',
        pts: [
          [p0[0] + (2 / 3) * (q[0] - p0[0]), p0[1] + (2 / 3) * (q[1] - p0[1])],
          [p2[0] + (2 / 3) * (q[0] - p2[0]), p2[1] + (2 / 3) * (q[1] - p2[1])],
          p2,
        ],
      };
    }
    p0 = s.pts[s.pts.length - 1];
    return out;
  });
  return { start: c.start, segs };
}

function evalSeg(p0, s, t) {
  const u = 1 - t;
  if (s.kind === 'L') {
    const [p1] = s.pts;
    return [u * p0[0] + t * p1[0], u * p0[1] + t * p1[1]];
  }
  if (s.kind === 'Q') {
    const [q, p2] = s.pts;
    return [u * u * p0[0] + 2 * u * t * q[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * q[1] + t * t * p2[1]];
  }
  const [c1, c2, p3] = s.pts;
  const a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
  return [a * p0[0] + b * c1[0] + c * c2[0] + e * p3[0], a * p0[1] + b * c1[1] + c * c2[1] + e * p3[1]];
}

// Polygon through the contour, curves sampled at `steps` points each.
function flatten(c, steps = 16) {
  const out = [c.start];
  let p0 = c.start;
  for (const s of c.segs) {
    const n = s.kind === 'L' ? 1 : steps;
    for (let k = 1; k <= n; k++) out.push(evalSeg(p0, s, k / n));
    p0 = s.pts[s.pts.length - 1];
  }
  return out;
}

// Doubled signed area in the contour's own numbers. In y-down numbers a
// negative value means the clockwise normal of the direction of travel
// points into the shape, which is how the library walks a stroke.
function doubledArea(poly) {
  let a = 0;
  for (let i = 0; i < poly.length; i++) {
    const [x0, y0] = poly[i];
    const [x1, y1] = poly[(i + 1) % poly.length];
    a += x0 * y1 - x1 * y0;
  }
  return a;
}

// Makes Z's closing line explicit, so the contour's segments cover it whole.
function close(c) {
  const end = c.segs.length ? c.segs[c.segs.length - 1].pts.slice(-1)[0] : c.start;
  if (end[0] === c.start[0] && end[1] === c.start[1]) return c;
  return { start: c.start, segs: [...c.segs, { kind: 'L', pts: [c.start] }] };
}

function reverse(c) {
  // Walk the same closed path backwards from the same start point.
  const nodes = [c.start];
  for (const s of c.segs) nodes.push(s.pts[s.pts.length - 1]);
  const segs = [];
  for (let i = c.segs.length - 1; i >= 0; i--) {
    const s = c.segs[i];
    const from = nodes[i];
    const inner = s.pts.slice(0, -1).reverse();
    segs.push({ kind: s.kind, pts: [...inner, from] });
  }
  return { start: nodes[nodes.length - 1], segs };
}

function roundTo(v, decimals) {
  const f = 10 ** decimals;
  const r = Math.round(v * f) / f;
  return r === 0 ? 0 : r; // no "-0" in the files
}

function roundContour(c, decimals) {
  return mapContour(c, ([x, y]) => [roundTo(x, decimals), roundTo(y, decimals)]);
}

const same = (a, b) => a[0] === b[0] && a[1] === b[1];

// Drops segments that do not move at all, and makes the contour end on its
// start point, as the glyph files require.
function tidy(c) {
  let p0 = c.start;
  const segs = [];
  for (const s of c.segs) {
    if (s.pts.every((p) => same(p, p0))) continue;
    segs.push(s);
    p0 = s.pts[s.pts.length - 1];
  }
  if (!same(p0, c.start)) segs.push({ kind: 'L', pts: [c.start] });
  return { start: c.start, segs };
}

const fmt = (v) => String(v);

function toSvg(c) {
  const parts = [`M ${fmt(c.start[0])} ${fmt(c.start[1])}`];
  for (const s of c.segs) parts.push(`${s.kind} ${s.pts.map((p) => `${fmt(p[0])} ${fmt(p[1])}`).join(' ')}`);
  parts.push('Z');
  return parts.join(' ');
}

// The whole conversion of one source stroke. Returns the SVG string and
// whether the source ran the other way round.
function convertStroke(d, { quadratic = false, decimals = 3 } = {}) {
  let c = close(mapContour(parsePath(d), toGlyph));
  if (!quadratic) c = elevate(c);
  let reversed = false;
  if (doubledArea(flatten(c)) > 0) {
    c = reverse(c);
    reversed = true;
  }
  c = tidy(roundContour(c, decimals));
  return { svg: toSvg(c), contour: c, reversed };
}

module.exports = {
  SCALE, toGlyph, parsePath, close, elevate, flatten, doubledArea, reverse, roundTo, tidy, toSvg, convertStroke, evalSeg,
};
