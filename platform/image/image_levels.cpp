// Level sizes, the mip chain builder and the DXT-to-BGRA conversion.
#include <algorithm>

#include "platform/image/dxt_blocks.h"
#include "platform/image/image_bytes.h"
#include "platform/image_codec.h"

size_t imagelevelbytes(PixelFormat format, int width, int height) {
  // Sides of zero or less give 0 bytes.
  if (width <= 0 || height <= 0) return 0;
  size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  switch (format) {
    case PixelFormat::BGRA8:
      return w * h * 4;
    case PixelFormat::DXT1:
      // Sides round up to whole blocks: 5 x 5 takes 2 x 2 blocks, 32 bytes, and 1 x 1 still takes
      // 8.
      return ((w + 3) / 4) * ((h + 3) / 4) * 8;
    case PixelFormat::DXT3:
    case PixelFormat::DXT5:
      return ((w + 3) / 4) * ((h + 3) / 4) * 16;
  }
  return 0;
}

namespace imagebytes {

bool levelsconsistent(const ImageData& image) {
  // A chain may stop before 1 x 1, but it needs at least one level.
  if (image.levels.empty()) return false;
  int w = image.levels[0].width, h = image.levels[0].height;
  for (const ImageLevel& level : image.levels) {
    if (w <= 0 || h <= 0 || level.width != w || level.height != h) return false;
    if (level.bytes.size() != imagelevelbytes(image.format, w, h)) return false;
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  return true;
}

}  // namespace imagebytes

namespace {

// Each destination pixel averages the source pixels it covers; odd sides give
// footprints of two and three pixels, so no source column or row is dropped.
ImageLevel halve(const ImageLevel& src) {
  ImageLevel dst;
  dst.width = std::max(1, src.width / 2);
  dst.height = std::max(1, src.height / 2);
  dst.bytes.resize(static_cast<size_t>(dst.width) * dst.height * 4);
  // A side of 1 is odd, so it takes the general path below. Here both sides are at least 2 and
  // each 2x2 block lies wholly inside the source.
  if (src.width % 2 == 0 && src.height % 2 == 0) {
    // Even sides, the common case: each pixel is the mean of a 2x2 block,
    // read straight from its two rows.
    const size_t rowbytes = static_cast<size_t>(src.width) * 4;
    for (int y = 0; y < dst.height; ++y) {
      const uint8_t* top = &src.bytes[static_cast<size_t>(2 * y) * rowbytes];
      const uint8_t* below = top + rowbytes;
      uint8_t* out = &dst.bytes[static_cast<size_t>(y) * dst.width * 4];
      for (int x = 0; x < dst.width; ++x, top += 8, below += 8, out += 4)
        for (int c = 0; c < 4; ++c)
          out[c] = static_cast<uint8_t>((top[c] + top[c + 4] + below[c] + below[c + 4] + 2) >> 2);
    }
    return dst;
  }
  for (int y = 0; y < dst.height; ++y) {
    // One footprint ends where the next begins: 5 rows to 2 gives rows 0 to 1 and 2 to 4. A source
    // side of 1 gives the single row 0.
    int y0 = y * src.height / dst.height, y1 = (y + 1) * src.height / dst.height;
    for (int x = 0; x < dst.width; ++x) {
      int x0 = x * src.width / dst.width, x1 = (x + 1) * src.width / dst.width;
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += src.bytes[(static_cast<size_t>(sy) * src.width + sx) * 4 + c];
      unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      uint8_t* out = &dst.bytes[(static_cast<size_t>(y) * dst.width + x) * 4];
      // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3.
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return dst;
}

}  // namespace

void buildmiplevels(ImageData* image) {
  // Compressed or empty images, and a top level whose bytes do not match its size, are left
  // unchanged without a report.
  if (image->format != PixelFormat::BGRA8 || image->levels.empty()) return;
  const ImageLevel& top = image->levels[0];
  if (top.width <= 0 || top.height <= 0 ||
      top.bytes.size() != imagelevelbytes(PixelFormat::BGRA8, top.width, top.height))
    return;
  // Existing smaller levels are dropped and rebuilt from level 0.
  image->levels.resize(1);
  // Each level is made from the one before it, down to 1 x 1. halve returns a finished level
  // before push_back can move the storage its argument refers to.
  while (image->levels.back().width > 1 || image->levels.back().height > 1)
    image->levels.push_back(halve(image->levels.back()));
}

bool decompressimage(const ImageData& image, ImageData* bgra, std::string* error) {
  // decodelevel takes bare pointers and checks no lengths, so the byte counts must be proven here
  // first.
  if (!imagebytes::levelsconsistent(image))
    return imagebytes::fail(error, "image levels do not match their sizes");
  // *bgra is assigned only at the end, so it keeps its old value on failure and may be the same
  // object as image.
  ImageData out;
  out.format = PixelFormat::BGRA8;
  for (const ImageLevel& level : image.levels) {
    if (image.format == PixelFormat::BGRA8) {
      out.levels.push_back(level);
      continue;
    }
    ImageLevel decoded;
    decoded.width = level.width;
    decoded.height = level.height;
    // Sized for the exact pixels, not whole blocks; decodelevel drops what lies past the edge.
    decoded.bytes.resize(imagelevelbytes(PixelFormat::BGRA8, level.width, level.height));
    dxtblocks::decodelevel(image.format, level.width, level.height, level.bytes.data(), decoded.bytes.data());
    out.levels.push_back(std::move(decoded));
  }
  *bgra = std::move(out);
  return true;
}
