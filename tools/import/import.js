#!/usr/bin/env node
'use strict';
// Imports real glyphs into the glyph file format (data/glyph-format.md):
// stroke outlines from hanzi-writer-data, stroke types from cnchar-order,
// paired by position; derives the stroke template file from the medians.
//
//   node tools/import/import.js [options]
//     --cache DIR      where the two packages are installed (default
//                      build/import-cache); fetched with npm when missing
//     --fetch          fetch the packages even when the cache has them
//     --chars FILE     characters to import (default tools/import/common-chars.txt)
//     --all            import every character both sources agree on
//     --out DIR        glyph folder (default data/glyphs)
//     --quadratic      keep quadratic segments (Q) instead of exact cubics
//     --templates FILE write the stroke template file, derived from every
//                      paired character
//     --readme FILE    rewrite the class table and agreement figures between
//                      the markers of that file
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { CLASSES, BY_LETTER, SECOND_SHAPES, classOf } = require('./classes');
const outline = require('./outline');
const kp = require('./keypoints');

const ROOT = path.resolve(__dirname, '..', '..');
const PACKAGES = ['hanzi-writer-data@2.0.1', 'cnchar-order@3.2.6'];

function parseArgs(argv) {
  const o = {
    cache: path.join(ROOT, 'build', 'import-cache'),
    chars: path.join(__dirname, 'common-chars.txt'),
    out: path.join(ROOT, 'data', 'glyphs'),
    fetch: false, all: false, quadratic: false, templates: null, readme: null,
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return path.resolve(argv[++i]);
    };
    if (a === '--cache') o.cache = value();
    else if (a === '--chars') o.chars = value();
    else if (a === '--out') o.out = value();
    else if (a === '--templates') o.templates = value();
    else if (a === '--readme') o.readme = value();
    else if (a === '--fetch') o.fetch = true;
    else if (a === '--all') o.all = true;
    else if (a === '--quadratic') o.quadratic = true;
    else throw new Error(`unknown option ${a}`);
  }
  return o;
}

function fetchPackages(cache, force) {
  const have = ['hanzi-writer-data', 'cnchar-order'].every((p) => fs.existsSync(path.join(cache, 'node_modules', p, 'package.json')));
  if (have && !force) return;
  fs.mkdirSync(cache, { recursive: true });
  // The registry's own client, an argument vector, no shell.
  execFileSync('npm', ['install', '--no-save', '--no-package-lock', '--no-audit', '--no-fund', '--prefix', cache, ...PACKAGES], { stdio: 'inherit' });
}

function loadSources(cache) {
  const modules = path.join(cache, 'node_modules');
  const hw = path.join(modules, 'hanzi-writer-data');
  const order = require(path.join(modules, 'cnchar-order'));
  const { orders, strokeTable } = order.dict;
  for (const c of CLASSES) {
    const row = strokeTable[c.letter];
    if (!row) throw new Error(`stroke type ${c.letter} missing from cnchar-order`);
  }
  if (Object.keys(strokeTable).length !== BY_LETTER.size) throw new Error('cnchar-order has stroke types without a class');
  return { hw, orders, strokeTable, modules };
}

// Characters both sources have with the same number of strokes, in the
// stroke-order data's own order.
function pairs(src) {
  const out = [];
  let missing = 0, disagree = 0;
  for (const [ch, letters] of Object.entries(src.orders)) {
    const file = path.join(src.hw, `${ch}.json`);
    if (!fs.existsSync(file)) { missing++; continue; }
    const data = JSON.parse(fs.readFileSync(file, 'utf8'));
    if (!Array.isArray(data.strokes) || data.strokes.length !== letters.length) { disagree++; continue; }
    out.push({ ch, letters, data });
  }
  return { list: out, missing, disagree };
}

const round1 = (v) => outline.roundTo(v, 1);

function glyphOf(p, quadratic) {
  let reversed = 0;
  const strokes = p.data.strokes.map((d, i) => {
    const cls = classOf(p.letters[i], p.data.medians[i].map(outline.toGlyph), kp.simplify, kp.turnSenses);
    if (!cls) throw new Error(`${p.ch}: unknown stroke type ${p.letters[i]}`);
    const conv = outline.convertStroke(d, { quadratic });
    reversed += conv.reversed;
    const median = p.data.medians[i].map((q) => outline.toGlyph(q).map(round1));
    return { code: cls.cls << 8, type: cls.letter, outline: conv.svg, median };
  });
  return { glyph: { char: p.ch, code: p.ch.codePointAt(0), strokes }, reversed };
}

// One glyph per file; medians on one line per stroke keep the files short.
function glyphFileText(glyph) {
  const strokes = glyph.strokes.map((s) => [
    '        {',
    `          "code": ${s.code},`,
    `          "type": ${JSON.stringify(s.type)},`,
    `          "outline": ${JSON.stringify(s.outline)},`,
    `          "median": ${JSON.stringify(s.median)}`,
    '        }',
  ].join('\n'));
  return [
    '{',
    '  "format": "vorlane-glyphs",',
    '  "version": 1,',
    '  "glyphs": [',
    '    {',
    `      "char": ${JSON.stringify(glyph.char)},`,
    `      "code": ${glyph.code},`,
    '      "strokes": [',
    strokes.join(',\n'),
    '      ]',
    '    }',
    '  ]',
    '}',
    '',
  ].join('\n');
}

function readChars(file) {
  const text = fs.readFileSync(file, 'utf8').replace(/#.*$/gm, '');
  return [...new Set([...text].filter((c) => !/\s/.test(c)))];
}

function writeGlyphs(opts, src, paired) {
  const byChar = new Map(paired.list.map((p) => [p.ch, p]));
  let wanted = opts.all ? paired.list.map((p) => p.ch) : readChars(opts.chars);
  const skipped = wanted.filter((c) => !byChar.has(c));
  wanted = wanted.filter((c) => byChar.has(c));
  fs.mkdirSync(opts.out, { recursive: true });
  let reversed = 0, strokes = 0;
  for (const ch of wanted) {
    const { glyph, reversed: r } = glyphOf(byChar.get(ch), opts.quadratic);
    reversed += r;
    strokes += glyph.strokes.length;
    const name = `${glyph.code.toString(16)}.json`;
    fs.writeFileSync(path.join(opts.out, name), glyphFileText(glyph));
  }
  fs.copyFileSync(path.join(src.hw, 'ARPHICPL.TXT'), path.join(opts.out, 'ARPHICPL.TXT'));
  fs.copyFileSync(path.join(src.modules, 'cnchar-order', 'LICENSE'), path.join(opts.out, 'LICENSE-cnchar-order.txt'));
  console.log(`${wanted.length} glyphs, ${strokes} strokes (${reversed} outlines reversed) written to ${opts.out}`);
  if (skipped.length) console.log(`not in both sources with equal stroke counts, skipped: ${skipped.join('')}`);
}

// Key points of every paired stroke, grouped by class.
function samplesByClass(paired) {
  const by = new Map(CLASSES.map((c) => [c.cls, []]));
  for (const p of paired.list) {
    p.letters.split('').forEach((letter, i) => {
      const median = p.data.medians[i].map(outline.toGlyph);
      const c = classOf(letter, median, kp.simplify, kp.turnSenses);
      by.get(c.cls).push({ kp: kp.simplify(median, c.points).map(kp.roundPoint), char: p.ch });
    });
  }
  return by;
}

function deriveAll(paired) {
  const by = samplesByClass(paired);
  return CLASSES.map((c) => {
    const samples = by.get(c.cls);
    if (!samples.length) throw new Error(`no real stroke of type ${c.letter}`);
    const t = kp.deriveTemplate(samples, c.hook);
    if (t.hooks !== c.hook) throw new Error(`template of ${c.letter} (class ${c.cls}) has hooks '${t.hooks}', the type has '${c.hook}'`);
    return { c, t, agree: kp.agreement(samples, t) };
  });
}

function writeTemplates(file, derived) {
  const lines = derived.map(({ c, t }) => `${c.cls},${t.kp.map((p) => `${p[0]},${p[1]},`).join('')}`);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, `${lines.join('\n')}\n`);
  console.log(`${lines.length} templates written to ${file}`);
}

const pct = (a, n) => `${((100 * a) / n).toFixed(1)}%`;

function readmeBlock(src, paired, derived) {
  const rows = derived.map(({ c, t, agree }) => {
    const row = src.strokeTable[c.letter];
    // Some types hold two shapes, written a|b; a bar would split the table cell.
    const name = SECOND_SHAPES.some((s) => s.letter === c.letter) ? c.name : `${row.shape} ${row.name}`.replace(/\|/g, ' / ');
    const senses = t.senses ? t.senses.split('').map((s) => (s === '0' ? 'cw' : 'ccw')).join(' ') : '–';
    return `| ${c.cls} | ${c.letter} | ${name} | ${c.points} | ${t.kp.map((p) => `(${p[0]}, ${p[1]})`).join(' ')} | ${senses} | ${t.hooks || '–'} | ${t.char} | ${agree.total} | ${pct(agree.senses, agree.total)} | ${pct(agree.hooks, agree.total)} | ${pct(agree.both, agree.total)} | ${c.points > 2 ? agree.medianTailShare.toFixed(2) : '–'} |`;
  });
  const total = derived.reduce((s, d) => s + d.agree.total, 0);
  const both = derived.reduce((s, d) => s + d.agree.both, 0);
  return [
    `Derived from the medians of ${paired.list.length} characters (${total} strokes) that both sources hold with equal stroke counts (${paired.disagree} disagree, ${paired.missing} are missing from the outline data).`,
    '',
    '| class | type | name | key points | template key points (glyph units, y down) | turn senses | hook ends | from | strokes | turns agree | hooks agree | both agree | last / longest |',
    '|---|---|---|---|---|---|---|---|---|---|---|---|---|',
    ...rows,
    '',
    `All classes: ${pct(both, total)} of the strokes agree with their template in turn senses and hook ends.`,
  ].join('\n');
}

function rewriteReadme(file, block) {
  const begin = '<!-- classes:begin -->', end = '<!-- classes:end -->';
  const text = fs.readFileSync(file, 'utf8');
  const a = text.indexOf(begin), b = text.indexOf(end);
  if (a < 0 || b < a) throw new Error(`${file} lacks the ${begin} ... ${end} markers`);
  fs.writeFileSync(file, `${text.slice(0, a + begin.length)}\n${block}\n${text.slice(b)}`);
  console.log(`class table written to ${file}`);
}

function main() {
  const opts = parseArgs(process.argv.slice(2));
  fetchPackages(opts.cache, opts.fetch);
  const src = loadSources(opts.cache);
  const paired = pairs(src);
  console.log(`${paired.list.length} characters paired (${paired.disagree} with different stroke counts, ${paired.missing} without outlines)`);
  writeGlyphs(opts, src, paired);
  if (opts.templates || opts.readme) {
    const derived = deriveAll(paired);
    if (opts.templates) writeTemplates(opts.templates, derived);
    if (opts.readme) rewriteReadme(opts.readme, readmeBlock(src, paired, derived));
  }
}

module.exports = { parseArgs, fetchPackages, loadSources, pairs, samplesByClass, deriveAll, readmeBlock, rewriteReadme, writeTemplates };

if (require.main === module) {
  try {
    main();
  } catch (e) {
    console.error(`import: ${e.message}`);
    process.exit(1);
  }
}
