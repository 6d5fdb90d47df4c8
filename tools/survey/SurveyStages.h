#pragma once
// The survey's stages on one stroke of a glyph. Each stage is one function
// that reads the stroke (and what earlier stages left in it) and fills its
// own part of the stroke's record; a new stage is one more function, one
// more field group, and one more table in the report.

#include <string>
#include <vector>

#include "host/HostCommand.h"
#include "kernel/StrokeKeyPointMap.h"
#include "vorlane/vorlane.h"

namespace survey {

// A weight change: bolder or thinner by 2 or 5 units.
struct WeightCase {
  double distance;
  int bold;
};
constexpr WeightCase kWeightCases[] = {{2, 1}, {2, 0}, {5, 1}, {5, 0}};
constexpr int kWeightCaseCount = 4;

// What the stages found on one stroke. Flat numbers, so a worker can send
// it to the parent as one line of text.
struct StrokeRecord {
  std::string file;  // the glyph file
  std::string glyph;  // its character, or U+XXXX
  int stroke = 0;     // index in the glyph
  int strokeClass = 0;

  // Dismantling (the host's way: a whole-replacement stroke is its one part).
  int parts = 0;
  int placed = 0;
  int complete = 0;
  int closed = 1;
  int inOrder = 1;

  // The replacement check after dismantling: its result and the problem
  // codes it reported (a bit each).
  int checkResult = 0;
  int problemBits = 0;

  // Weight change, per case of kWeightCases: closed, lines and cubics only,
  // the farthest distance from the input outline (measured up to just past
  // the limit), and whether the enclosed area moved the right way.
  int weightClosed[kWeightCaseCount] = {0, 0, 0, 0};
  int weightKinds[kWeightCaseCount] = {0, 0, 0, 0};
  double weightFarthest[kWeightCaseCount] = {0, 0, 0, 0};
  int weightAreaRight[kWeightCaseCount] = {0, 0, 0, 0};

  // Self-reform of the stroke's own head and tail pieces through the bar
  // end reform: per end, whether it was tried (a piece of 3 records or
  // more was cut), reformed, how far the result reaches beyond the union
  // of the outline's and the piece's boxes, and its largest join gap.
  int endTried[2] = {0, 0};
  int endReformed[2] = {0, 0};
  double endBeyond[2] = {0, 0};
  int endGap[2] = {0, 0};

  // The reform export: self-reform (the stroke reformed in its glyph with
  // its own dismantled parts, all flagged, under a code no other stroke
  // has) and carry-over (the first stroke of the glyph with this code
  // carried onto this one): tried, the outline changed, whole (a closed
  // chain of three records or more), and the largest distance of the new
  // outline from the old one.
  int selfTried = 0;
  int selfChanged = 0;
  int selfClosed = 0;
  double selfDistance = 0;
  int carryTried = 0;
  int carryChanged = 0;
  int carryClosed = 0;
  double carryDistance = 0;
};

// The stage names, for --stages and the report.
const std::vector<std::string>& StageNames();

struct StageContext {
  const VorlaneExports& exports;
  StrokeKeyPointMap* templates;  // the module's table, read only
  std::vector<bool> enabled;  // by index into StageNames()
};

// Runs every enabled stage on each stroke of the glyph (or only on stroke
// onlyStroke, when it is 0 or more); the strokes get their dismantled parts
// (the earlier parts are dropped first).
std::vector<StrokeRecord> SurveyGlyph(const StageContext& context, const boost::shared_ptr<TS_Glyph>& glyph,
                                      const std::string& file, int onlyStroke = -1);

std::string FormatRecord(const StrokeRecord& record);
// False on a line that is no record.
bool ParseRecord(const std::string& line, StrokeRecord& record);

}  // namespace survey
