// The commands of the host program: one line each (name, arguments, what it
// does, its body).

#include "host/CheckCommand.h"
#include "host/ClusterCommand.h"
#include "host/DismantleCommand.h"
#include "host/HostCommand.h"
#include "host/ReformCommand.h"
#include "host/SvgCommand.h"

// Each row is filled by position: name, argument text, help sentence, function. The svg row goes
// through a lambda because RunSvgCommand takes the arguments first and then the two streams
// instead of the context; having no captures, the lambda can convert to a plain function pointer.
// A new command needs its header included above and a row here.
const HostCommandEntry kHostCommands[] = {
    {"check", "GLYPHFILE...", "check the parts of every stroke against its template; print the problems",
     RunCheckCommand},
    {"svg", "[-o PICTURE.svg] [--page N] GLYPHFILE...",
     "draw every glyph of the glyph files as SVG, a cell per glyph; past N glyphs, pages and an index",
     [](HostContext& c, const CommandArgs& a) { return RunSvgCommand(a, c.out, c.err); }},
    {"dismantle", "[-o OUTFILE] [--svg PICTURE.svg] [--page N] [--stroke N] [--fresh] GLYPHFILE...",
     "cut every stroke (or stroke N of each glyph) into parts; write the glyphs with them, draw them",
     RunDismantleCommand},
    {"reform", "-o OUTFILE [--svg PICTURE.svg] [--stroke N] [--edit PARTCODE SVGPATH] GLYPHFILE PARTSFILE",
     "carry the edited stroke of PARTSFILE onto every stroke of its code; write and draw the glyphs", RunReformCommand},
    {"cluster", "[-d FOLDER] [-o OUTFILE] [--svg PICTURE.svg] GLYPHFILE...",
     "cluster the strokes (classifier labels, exemplars per label); write the glyphs with their new codes, draw the exemplars",
     RunClusterCommand},
};

// Worked out from the array itself, so it follows when rows are added or removed; the five rows
// above give 5.
const size_t kHostCommandCount = sizeof kHostCommands / sizeof kHostCommands[0];
