// The replacement check: a stroke's parts against its class template.

#include "interface/ModuleState.h"
#include "interface/ReplaceCheck.h"
#include "vorlane/vorlane.h"

extern "C" VORLANE_API int TSQE_CheckReplaceGlyph(boost::shared_ptr<TS_Stroke> stroke, StrokeProblemMap* problems) {
  return CheckReplaceStroke(stroke, *ModuleKeyPointMap(), problems);
}
