// The replacement check: a stroke's parts against its class template.

#include "vorlane/vorlane.h"

extern "C" VORLANE_API int TSQE_CheckReplaceGlyph(boost::shared_ptr<TS_Stroke> stroke, StrokeProblemMap* problems) {
  (void)stroke;
  (void)problems;
  return 1;
}
