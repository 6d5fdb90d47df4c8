// Cutting one stroke outline into its parts for the host.

#include "vorlane/vorlane.h"

extern "C" VORLANE_API int TSS_StrokeDismantling(boost::shared_ptr<TS_Contour> stroke,
                                                 std::list<boost::shared_ptr<TS_Contour>>* parts) {
  // Until the dismantler lands no piece is cut, as with an empty table.
  (void)stroke;
  (void)parts;
  return 0;
}
