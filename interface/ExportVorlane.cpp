// The stroke reform: the edited stroke's parts carried onto the glyph.

#include "interface/ReplaceCheck.h"
#include "vorlane/vorlane.h"

extern "C" VORLANE_API int TSS_Vorlane(boost::shared_ptr<TS_Glyph> glyph, boost::shared_ptr<TS_Stroke> stroke,
                                       boost::shared_ptr<TS_Stroke> replacement) {
  if (!glyph || !stroke) return 0;
  if (ReformPrecheck(stroke) == 0) return 0;
  // The whole replacement and the per-stroke reform come with the reform
  // engine; until then a stroke that passes the pre-check is left as it is.
  (void)replacement;
  return 0;
}
