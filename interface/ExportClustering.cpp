// Building the clustered stroke library from a glyph library file.

#include "vorlane/vorlane.h"

extern "C" VORLANE_API int TSS_StrokeClustering(const std::string& qrxPath, const std::string& labelPath) {
  (void)qrxPath;
  (void)labelPath;
  return 0;
}
