'use strict';
// node --test tools/import/test
const test = require('node:test');
const assert = require('node:assert/strict');
const outline = require('../outline');
const kp = require('../keypoints');

const area = (c) => outline.doubledArea(outline.flatten(c));

test('an outline running the wrong way is reversed from its own start', () => {
  // In the source's y-up numbers this runs clockwise, so after the flip its
  // doubled area is positive; Z's closing line is implicit.
  const r = outline.convertStroke('M 100 100 L 100 200 Q 150 250 200 200 L 200 100 Z');
  assert.equal(r.reversed, true);
  assert.ok(area(r.contour) < 0);
  assert.match(r.svg, /^M 97\.656 781\.25 L 195\.313 781\.25 /);
  assert.match(r.svg, / L 97\.656 781\.25 Z$/);
  const kept = outline.convertStroke('M 100 100 L 200 100 L 200 200 Q 150 250 100 200 Z');
  assert.equal(kept.reversed, false);
  assert.ok(area(kept.contour) < 0);
});

test('a quadratic becomes the cubic of the same curve', () => {
  const q = { start: [0, 0], segs: [{ kind: 'Q', pts: [[30, 90], [120, 0]] }] };
  const c = outline.elevate(q);
  assert.equal(c.segs[0].kind, 'C');
  for (const t of [0.1, 0.37, 0.5, 0.9]) {
    const a = outline.evalSeg(q.start, q.segs[0], t);
    const b = outline.evalSeg(c.start, c.segs[0], t);
    assert.ok(Math.abs(a[0] - b[0]) < 1e-9 && Math.abs(a[1] - b[1]) < 1e-9, `t = ${t}`);
  }
  assert.match(outline.convertStroke('M 0 0 Q 30 90 120 0 Z', { quadratic: true }).svg, / Q /);
});

test('segments that do not move are dropped and the outline ends on its start', () => {
  const c = outline.tidy({ start: [0, 0], segs: [
    { kind: 'L', pts: [[10, 0]] },
    { kind: 'L', pts: [[10, 0]] },
    { kind: 'C', pts: [[10, 0], [10, 0], [10, 0]] },
    { kind: 'L', pts: [[10, 10]] },
  ] });
  assert.equal(outline.toSvg(c), 'M 0 0 L 10 0 L 10 10 L 0 0 Z');
});

test('paths the glyph files cannot hold are refused', () => {
  for (const d of ['M 0 0 l 10 0 Z', 'M 0 0 L 10 0', 'L 0 0 Z', 'M 0 0 L 10 0 Z M 5 5 L 6 6 Z', 'M 0 0 A 1 1 0 0 0 5 5 Z']) {
    assert.throws(() => outline.parsePath(d), Error, d);
  }
});

test('a median is reduced to its corners', () => {
  const median = [[0, 0], [100, 2], [200, 0], [300, 1], [302, 100], [300, 200], [260, 180]];
  assert.deepEqual(kp.simplify(median, 4).map(kp.roundPoint), [[0, 0], [300, 1], [300, 200], [260, 180]]);
  // Too few median points still give the key points asked for.
  assert.equal(kp.simplify([[0, 0], [100, 0]], 3).length, 3);
});

test('turn senses and hook ends are read as the library reads a template', () => {
  // Doubled signed area below zero in y-down numbers: clockwise, sense 0.
  assert.equal(kp.turnSenses([[0, 0], [10, 0], [10, 10]]), '1');
  assert.equal(kp.turnSenses([[0, 0], [10, 0], [10, -10]]), '0');
  assert.equal(kp.turnSenses([[0, 0], [10, 0], [20, 0]]), '1');  // straight: not clockwise
  // Segment lengths 300, 300, 50: a tail hook; 40, 300, 200, 30: both ends.
  assert.equal(kp.hookEnds([[0, 0], [300, 0], [300, 300], [250, 300]]), 'tail');
  assert.equal(kp.hookEnds([[0, 0], [0, 40], [300, 40], [300, 240], [270, 240]]), 'head+tail');
  assert.equal(kp.hookEnds([[0, 0], [100, 0], [100, 120]]), '');
  assert.equal(kp.hookEnds([[0, 0], [300, 0]]), '');
});

test('the template has the type hooks and the commonest turns, and agreement counts both', () => {
  const hook = (dx) => [[0, 0], [0, 300], [dx, 280]];
  const samples = [
    { kp: hook(-40), char: 'a' }, { kp: hook(-50), char: 'b' }, { kp: hook(-45), char: 'c' },
    { kp: hook(45), char: 'd' },   // hooks the other way: other turn sense
    { kp: hook(-200), char: 'e' }, // too long for a hook
  ];
  const t = kp.deriveTemplate(samples, 'tail');
  assert.equal(t.hooks, 'tail');
  assert.equal(t.senses, kp.turnSenses(hook(-45)));
  assert.equal(t.char, 'c'); // nearest to the mean of a, b, c
  const a = kp.agreement(samples, t);
  assert.deepEqual([a.total, a.senses, a.hooks, a.both], [5, 4, 4, 3]);
  // Tail shares 40, 45, 45, 50 and 200 against 300 (more or less): the middle one.
  assert.ok(Math.abs(a.medianTailShare - Math.hypot(45, 20) / 300) < 1e-12);
});
