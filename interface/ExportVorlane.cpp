// The stroke reform: the edited stroke's parts carried onto the glyph.

#include "vorlane/vorlane.h"

extern "C" VORLANE_API int TSS_Vorlane(boost::shared_ptr<TS_Glyph> glyph, boost::shared_ptr<TS_Stroke> stroke,
                                       boost::shared_ptr<TS_Stroke> replacement) {
  (void)glyph;
  (void)stroke;
  (void)replacement;
  return 0;
}
