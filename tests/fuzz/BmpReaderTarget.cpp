// BMP files as the stroke classifier reads them: any bytes either read as
// an image whose pixels fill its size, or are refused with nothing kept;
// an image read writes back as a grey file that reads as the same pixels.

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "platform/BmpFile.h"

VORLANE_FUZZ_TARGET("bmp-reader") {
  const std::string path = WriteScratchFile("input.bmp", data, size);
  platform::GreyImage image;
  if (!platform::ReadGreyBmp(path, &image)) {
    FUZZ_CHECK(image.pixels.empty() && image.width == 0, "a refused file left pixels");
    return 0;
  }
  FUZZ_CHECK(image.width > 0 && image.height > 0 &&
                 image.pixels.size() == static_cast<std::size_t>(image.width) * image.height,
             "pixels do not fill the image");
  platform::GreyImage back;
  const std::string copy = FuzzScratchDir() + "/copy.bmp";
  FUZZ_CHECK(platform::WriteGreyBmp(copy, image) && platform::ReadGreyBmp(copy, &back) && back.pixels == image.pixels,
             "grey copy does not read back");
  return 0;
}
