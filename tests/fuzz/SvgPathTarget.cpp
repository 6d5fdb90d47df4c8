// The host's SVG path parser: every contour it makes is written back as a
// path that parses to the same contour.

#include "FuzzTarget.h"
#include "host/GlyphFile.h"

VORLANE_FUZZ_TARGET("svg-path") {
  const std::string d(reinterpret_cast<const char*>(data), size);
  std::vector<boost::shared_ptr<TS_Contour>> contours;
  try {
    contours = glyphfile::ContoursFromSvgPath(d);
  } catch (const glyphfile::GlyphFileError&) {
    return 0;
  }
  for (const auto& contour : contours) {
    const std::string path = glyphfile::SvgPathFromContour(*contour);
    std::string again;
    try {
      again = glyphfile::SvgPathFromContour(*glyphfile::ContourFromSvgPath(path));
    } catch (const glyphfile::GlyphFileError& e) {
      FUZZ_CHECK(false, "written path \"" + path + "\" does not parse: " + e.what());
    }
    FUZZ_CHECK(again == path, "written path \"" + path + "\" parses as \"" + again + "\"");
  }
  return 0;
}
