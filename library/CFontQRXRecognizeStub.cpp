// Stands in for the stroke rendering and classifier run until it lands:
// the label file stays as the caller left it.
#include "library/CFontQRX.h"

int CFontQRX::RecognizeStrokes(const std::string& libraryPath, const std::string& labelPath) {
  (void)labelPath;
  platform::FileMapping m = MapFile(libraryPath);
  return m.IsMapped() ? 1 : 0;
}
