#pragma once
// The survey's report: per-class tables of every stage and the worst
// failures, each with the command that shows it again.

#include <ostream>
#include <string>
#include <vector>

#include "tools/survey/SurveyStages.h"

namespace survey {

struct ReportOptions {
  std::vector<bool> enabled;     // stages, by index into StageNames()
  int worst = 10;                // failures listed per kind
  std::string surveyCommand;     // how to run this program again
  std::string hostCommand;       // the host program beside it
  std::vector<std::string> lost;  // glyph files that could not be read or surveyed
};

void WriteReport(std::ostream& out, const std::vector<StrokeRecord>& records, const ReportOptions& options);

// One stroke's record, every measure on its own line, for a person.
void WriteStrokeDetail(std::ostream& out, const StrokeRecord& record);

}  // namespace survey
