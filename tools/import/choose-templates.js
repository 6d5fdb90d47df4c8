#!/usr/bin/env node
'use strict';
// Chooses each class's template by what the library does with it: a few
// real strokes of the class are tried as its template (the one nearest to
// the class's mean shape first, then others of its commonest shape), every
// stroke of a glyph folder is dismantled with each by the survey, and the
// candidate that dismantles the most strokes of its class completely wins
// (on a tie, the one nearer the mean). The library's algorithms are not
// touched: only which real stroke stands for the class.
//
//   node tools/import/choose-templates.js --survey build/release/vorlane_survey
//        --glyphs DIR [--cache DIR] [--candidates N] [--start FILE] [--out FILE]
//        [--readme FILE]
//
// DIR is a glyph folder imported with the same classes (import.js --all).
// --start FILE: a template file whose entries are tried first (where they
// have the class's number of key points), so a new run never does worse
// than the templates it starts from.
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const kp = require('./keypoints');
const imp = require('./import');

const ROOT = path.resolve(__dirname, '..', '..');

function parseArgs(argv) {
  const o = {
    survey: path.join(ROOT, 'build', 'release', 'vorlane_survey'),
    glyphs: null,
    cache: path.join(ROOT, 'build', 'import-cache'),
    candidates: 24,
    out: path.join(ROOT, 'data', 'vorlane', 'strokeKeyPt_73.txt'),
    readme: null,
    start: null,
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--survey') o.survey = path.resolve(value());
    else if (a === '--glyphs') o.glyphs = path.resolve(value());
    else if (a === '--cache') o.cache = path.resolve(value());
    else if (a === '--candidates') o.candidates = Number(value());
    else if (a === '--out') o.out = path.resolve(value());
    else if (a === '--readme') o.readme = path.resolve(value());
    else if (a === '--start') o.start = path.resolve(value());
    else throw new Error(`unknown option ${a}`);
  }
  if (!o.glyphs) throw new Error('--glyphs DIR is needed');
  if (!(o.candidates >= 1)) throw new Error('--candidates needs a positive number');
  return o;
}

const centred = (k) => {
  const cx = k.reduce((s, p) => s + p[0], 0) / k.length, cy = k.reduce((s, p) => s + p[1], 0) / k.length;
  return k.map(([x, y]) => [x - cx, y - cy]);
};
const distance = (a, b) => a.reduce((s, p, i) => s + Math.hypot(p[0] - b[i][0], p[1] - b[i][1]), 0);

// The class's candidates: the strokes of its template pool (deriveTemplate's:
// the type's hook ends, the commonest turn senses) in order of distance to
// the pool's mean shape; the nearest ones and then evenly spread ranks, so
// both the typical stroke and the class's variety get a try.
function candidates(samples, typeHooks, count) {
  const first = kp.deriveTemplate(samples, typeHooks);
  const withHooks = samples.filter((s) => kp.hookEnds(s.kp) === typeHooks);
  const pool = (withHooks.length ? withHooks : samples).filter((s) => kp.turnSenses(s.kp) === first.senses);
  const n = pool[0].kp.length;
  const mean = Array.from({ length: n }, () => [0, 0]);
  for (const s of pool) centred(s.kp).forEach((p, i) => { mean[i][0] += p[0] / pool.length; mean[i][1] += p[1] / pool.length; });
  // Strokes of the other turn senses follow those of the commonest ones: a
  // class whose shape varies may be placed best by a less common one.
  const others = (withHooks.length ? withHooks : samples).filter((s) => kp.turnSenses(s.kp) !== first.senses);
  const rank = (list) => list.map((s) => ({ s, d: distance(centred(s.kp), mean) })).sort((a, b) => a.d - b.d).map((x) => x.s);
  const ranked = rank(pool);
  const otherRanked = rank(others);
  const picks = [];
  const near = Math.min(ranked.length, Math.ceil(count / 3));
  for (let i = 0; i < near; i++) picks.push(ranked[i]);
  const spread = (list, from, k) => {
    for (let j = 1; j <= k && list.length > from; j++) {
      const i = from + Math.floor(((list.length - from) * j) / (k + 1));
      if (!picks.includes(list[i])) picks.push(list[i]);
    }
  };
  const rest = count - near;
  spread(ranked, near, Math.ceil((rest * 2) / 3));
  spread(otherRanked, 0, rest - Math.ceil((rest * 2) / 3));
  return picks.map((s) => ({ kp: s.kp, char: s.char, senses: kp.turnSenses(s.kp), hooks: kp.hookEnds(s.kp) }));
}

// class -> key points of a template file.
function readTemplates(file) {
  const out = new Map();
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const v = line.split(',').filter((x) => x.trim() !== '').map(Number);
    if (v.length < 5 || v.some((x) => !Number.isFinite(x))) continue;
    const points = [];
    for (let i = 1; i + 1 < v.length; i += 2) points.push([v[i], v[i + 1]]);
    out.set(v[0], points);
  }
  return out;
}

function templateText(rows) {
  return `${rows.map(({ cls, t }) => `${cls},${t.kp.map((p) => `${p[0]},${p[1]},`).join('')}`).join('\n')}\n`;
}

// Complete dismantlings per class with one template file, from the
// survey's per-stroke records.
function completeByClass(surveyPath, templates, glyphs, scratch) {
  const records = path.join(scratch, 'records.txt');
  execFileSync(surveyPath, ['--stages', 'dismantle', '--templates', templates, '--records', records, glyphs], { stdio: ['ignore', 'ignore', 'ignore'] });
  const out = new Map();
  for (const line of fs.readFileSync(records, 'utf8').split('\n')) {
    const fields = line.split('\t');
    if (fields.length < 3) continue;
    const v = fields[2].split(' ').map(Number);
    const cls = v[1], complete = v[4];
    const t = out.get(cls) || { strokes: 0, complete: 0 };
    t.strokes++;
    t.complete += complete;
    out.set(cls, t);
  }
  return out;
}

function main() {
  const o = parseArgs(process.argv.slice(2));
  const src = imp.loadSources(o.cache);
  const paired = imp.pairs(src);
  const derived = imp.deriveAll(paired);
  const by = imp.samplesByClass(paired);
  const start = o.start ? readTemplates(o.start) : new Map();
  const perClass = derived.map(({ c }) => {
    const list = candidates(by.get(c.cls), c.hook, o.candidates);
    const given = start.get(c.cls);
    if (given && given.length === c.points) {
      const same = by.get(c.cls).find((s) => s.kp.every((p, i) => p[0] === given[i][0] && p[1] === given[i][1]));
      list.unshift({ kp: given, char: same ? same.char : '?', senses: kp.turnSenses(given), hooks: kp.hookEnds(given) });
    }
    return { c, list };
  });
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlane-templates-'));
  const best = new Map();
  const most = Math.max(...perClass.map((p) => p.list.length));
  for (let k = 0; k < most; k++) {
    const rows = perClass.map(({ c, list }) => ({ cls: c.cls, t: list[Math.min(k, list.length - 1)] }));
    const file = path.join(scratch, `candidates-${k}.txt`);
    fs.writeFileSync(file, templateText(rows));
    const done = completeByClass(o.survey, file, o.glyphs, scratch);
    for (const { c, list } of perClass) {
      if (k >= list.length) continue;
      const got = (done.get(c.cls) || { complete: 0 }).complete;
      const was = best.get(c.cls);
      if (!was || got > was.complete) best.set(c.cls, { complete: got, strokes: (done.get(c.cls) || { strokes: 0 }).strokes, k, t: list[k] });
    }
    process.stderr.write(`\rchoose-templates: candidate ${k + 1} of ${most} tried`);
  }
  process.stderr.write('\n');
  fs.rmSync(scratch, { recursive: true, force: true });
  const rows = perClass.map(({ c }) => ({ cls: c.cls, t: best.get(c.cls).t }));
  fs.mkdirSync(path.dirname(o.out), { recursive: true });
  fs.writeFileSync(o.out, templateText(rows));
  console.log(`${rows.length} templates written to ${o.out}`);
  for (const { c } of perClass) {
    const b = best.get(c.cls);
    console.log(`class ${c.cls}: candidate ${b.k} (${b.t.char}), ${b.complete} of ${b.strokes} complete`);
  }
  if (o.readme) {
    const chosen = derived.map((d) => ({ ...d, t: best.get(d.c.cls).t, agree: kp.agreement(by.get(d.c.cls), best.get(d.c.cls).t) }));
    imp.rewriteReadme(o.readme, imp.readmeBlock(src, paired, chosen));
  }
}

try {
  main();
} catch (e) {
  console.error(`choose-templates: ${e.message}`);
  process.exit(1);
}
