// Feeds any bytes to one of the image readers (DDS or TGA, chosen when built),
// then decompresses what it accepted and builds the mip chain of an
// uncompressed image, as a texture's creation does.
#include <cstdlib>

#include "platform/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  ImageData image;
  std::string error;
  if (!FUZZ_DECODE(file, &image, &error)) return 0;
  if (image.levels.empty()) std::abort();
  for (const ImageLevel& level : image.levels)
    if (level.width > 0 && level.height > 0 && level.bytes.size() < imagelevelbytes(image.format, level.width, level.height))
      return 0;
  ImageData bgra;
  if (decompressimage(image, &bgra, &error) && !bgra.levels.empty() && bgra.levels[0].width <= 256 &&
      bgra.levels[0].height <= 256) {
    bgra.levels.resize(1);
    buildmiplevels(&bgra);
  }
  return 0;
}
