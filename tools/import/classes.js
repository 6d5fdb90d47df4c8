'use strict';
// Stroke classes: one per stroke-type letter of the stroke-order data.
//
// The library gives some class numbers rules of their own, so the numbers are
// not arbitrary:
//   1, 2   plain bars (horizontal, vertical): extra start-cut tries, no anchor
//          fit for the head, the tail of 1 fitted at its top-right corner;
//   3, 4   the long curved strokes (left- and right-falling): looser cosine
//          thresholds when locating start and end; the tail of 3 fitted on
//          its leftmost record;
//   5      dots, replaced as a whole;
//   6      the rising stroke: its tail fitted on its topmost record;
//   7      horizontal-then-down: the start is the leftmost record, a long
//          first arc gets a short start cut;
//   8, 11  hooks that rise from a flat bottom (flat hook fit); 11 also sends
//          its turn to the hook fitter;
//   13     a soft second turn: its turn reform goes on when the corner blend
//          fails;
//   14, 15, 21  hooks after one or more turns (turns go to the hook fitter);
//   67     left-falling then dot: its first corner search starts at the
//          first corner after record 1;
//   76     the small left-falling turn: narrow middle cuts.
//   25, 26 second shapes of the letters w and a (below), no rules of their own.
// 77 and 78 are the nesting labels of the clustering run and get no type.
// hook: which ends of the type's key-point polyline are hooks (a short end
// segment); points: the number of key points (head, turns, tail).
const CLASSES = [
  { letter: 'j', cls: 1, name: '横', points: 2, hook: '' },
  { letter: 'f', cls: 2, name: '竖', points: 2, hook: '' },
  { letter: 's', cls: 3, name: '撇', points: 2, hook: '' },
  { letter: 'l', cls: 4, name: '捺', points: 2, hook: '' },
  { letter: 'k', cls: 5, name: '点', points: 2, hook: '' },
  { letter: 'i', cls: 6, name: '提', points: 2, hook: '' },
  { letter: 'c', cls: 7, name: '横折', points: 3, hook: '' },
  { letter: 'o', cls: 8, name: '横斜钩', points: 4, hook: 'tail' },
  { letter: 'g', cls: 9, name: '竖钩', points: 3, hook: 'tail' },
  { letter: 'e', cls: 10, name: '横撇|横钩', points: 3, hook: '' },
  { letter: 'u', cls: 11, name: '竖弯钩', points: 4, hook: 'tail' },
  { letter: 'b', cls: 12, name: '竖弯', points: 3, hook: '' },
  { letter: 'v', cls: 13, name: '横折折|横折弯', points: 4, hook: '' },
  { letter: 'r', cls: 14, name: '横折钩', points: 4, hook: 'tail' },
  { letter: 'z', cls: 15, name: '竖折折钩', points: 5, hook: 'tail' },
  { letter: 'h', cls: 16, name: '竖提', points: 3, hook: '' },
  { letter: 'x', cls: 17, name: '竖折撇|竖折折', points: 4, hook: '' },
  { letter: 't', cls: 18, name: '弯钩', points: 3, hook: 'tail' },
  { letter: 'y', cls: 19, name: '斜钩|卧钩', points: 3, hook: 'tail' },
  { letter: 'p', cls: 20, name: '横折提', points: 4, hook: '' },
  { letter: 'w', cls: 21, name: '横撇弯钩 (阝)', points: 5, hook: '' },
  { letter: 'a', cls: 22, name: '横折折撇 (辶)', points: 4, hook: '' },
  { letter: 'q', cls: 23, name: '横折折折', points: 5, hook: '' },
  { letter: 'd', cls: 24, name: '点2 (㇀)', points: 2, hook: '' },
  { letter: 'm', cls: 67, name: '撇点', points: 3, hook: '' },
  { letter: 'n', cls: 76, name: '撇折', points: 3, hook: '' },
];

// Letters whose strokes come in two shapes that one template cannot place:
// the second shape gets a class of its own, told from the first by the turn
// senses of the stroke's median reduced to `probe` points.
//   w: 横撇弯钩 of 阝 (three turns, ccw cw ccw) against 横折折折钩 of 乃, whose
//      reduced median turns ccw three times;
//   a: the zigzag 横折折撇 of 辶 against the 横折折撇 of 及 and 廴, whose
//      median reduced to six points turns ccw, cw, ccw, ccw.
const SECOND_SHAPES = [
  { letter: 'w', cls: 25, name: '横折折折钩 (乃)', points: 6, hook: '', probe: 5, senses: '111' },
  { letter: 'a', cls: 26, name: '横折折撇 (及, 廴)', points: 4, hook: '', probe: 6, senses: '1011' },
];
for (const s of SECOND_SHAPES) CLASSES.push({ letter: s.letter, cls: s.cls, name: s.name, points: s.points, hook: s.hook, second: true });

const BY_LETTER = new Map(CLASSES.filter((c) => !c.second).map((c) => [c.letter, c]));

// The class of one stroke: its letter's, or the second shape's when its
// median (glyph units) shows that shape.
function classOf(letter, median, simplify, turnSenses) {
  const first = BY_LETTER.get(letter);
  if (!first) return undefined;
  for (const s of SECOND_SHAPES) {
    if (s.letter !== letter) continue;
    const probe = simplify(median, s.probe).map(([x, y]) => [Math.round(x), Math.round(y)]);
    if (turnSenses(probe) === s.senses) return CLASSES.find((c) => c.cls === s.cls);
  }
  return first;
}

module.exports = { CLASSES, BY_LETTER, SECOND_SHAPES, classOf };
