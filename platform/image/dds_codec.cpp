// DDS files: a "DDS " tag, a 124-byte header with a 32-byte pixel format, then
// every mip level from the largest down. Read: 32- and 24-bit RGB with 8-bit
// channel masks (to BGRA8) and DXT1/3/5 (kept compressed). Written: BGRA8 as
// A8R8G8B8 and DXT as it is.
#include <algorithm>
#include <cstring>

#include "platform/image/image_bytes.h"
#include "platform/image_codec.h"

using imagebytes::fail;

namespace {

constexpr uint32_t kMagic = 0x20534444;  // "DDS "
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;

// Header flags.
constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8;
constexpr uint32_t kPixelFormat = 0x1000, kMipMapCount = 0x20000, kLinearSize = 0x80000;
// Pixel format flags.
constexpr uint32_t kAlphaPixels = 0x1, kFourCC = 0x4, kRGB = 0x40;
// Caps.
constexpr uint32_t kComplex = 0x8, kTexture = 0x1000, kMipMap = 0x400000;
constexpr uint32_t kCubeMap = 0x200, kVolume = 0x200000;

// The first character lands in the lowest byte, matching a little-endian read of the file: 'D',
// 'X', 'T', '1' gives 0x31545844.
constexpr uint32_t fourcc(char a, char b, char c, char d) {
  return static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 8 | static_cast<uint32_t>(c) << 16 |
         static_cast<uint32_t>(d) << 24;
}

struct Header {
  uint32_t size, flags, height, width, pitch, depth, mipcount;
  uint32_t pfsize, pfflags, pffourcc, bitcount, rmask, gmask, bmask, amask;
  uint32_t caps, caps2;
};

bool readheader(imagebytes::Reader* in, Header* h) {
  // The words are read in file order, and && stops at the first one that is missing. Seven fields,
  // 11 reserved words, eight pixel format fields, two caps and three unused words make 31 words,
  // the 124 bytes of kHeaderSize.
  uint32_t ignored;
  bool ok = in->u32(&h->size) && in->u32(&h->flags) && in->u32(&h->height) && in->u32(&h->width) &&
            in->u32(&h->pitch) && in->u32(&h->depth) && in->u32(&h->mipcount) && in->skip(11 * 4) &&
            in->u32(&h->pfsize) && in->u32(&h->pfflags) && in->u32(&h->pffourcc) && in->u32(&h->bitcount) &&
            in->u32(&h->rmask) && in->u32(&h->gmask) && in->u32(&h->bmask) && in->u32(&h->amask) &&
            in->u32(&h->caps) && in->u32(&h->caps2) && in->u32(&ignored) && in->u32(&ignored) &&
            in->u32(&ignored);
  return ok;
}

// Byte index (0..bytes-1) of an 8-bit channel mask within a little-endian
// pixel, or -1 when the mask is not one whole byte.
int maskbyte(uint32_t mask, int bytes) {
  // For example, 0x00ff0000 gives 2. A zero mask gives -1, and so does 0xff000000 in a 3-byte
  // pixel.
  for (int i = 0; i < bytes; ++i)
    if (mask == 0xffu << (8 * i)) return i;
  return -1;
}

// Counts the levels down to 1 x 1, halving with rounding down and holding each side at 1 or more:
// 5 x 3, 2 x 1, 1 x 1 is three levels.
int fullchain(int width, int height) {
  int levels = 1;
  while (width > 1 || height > 1) {
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    ++levels;
  }
  return levels;
}

// What the header says of the levels that follow it.
struct Layout {
  int width = 0, height = 0, levels = 0;
  PixelFormat format = PixelFormat::BGRA8;
  int pixelbytes = 0;                 // of stored RGB pixels; 0 for DXT
  int channel[4] = {-1, -1, -1, -1};  // source byte of blue, green, red, alpha
  // DXT blocks, and pixels already blue, green, red, alpha, are kept as they are.
  bool kept() const {
    // A 32-bit pixel without an alpha mask has channel[3] at -1 and so is not kept: its fourth
    // byte must be replaced by 255.
    return format != PixelFormat::BGRA8 ||
           (pixelbytes == 4 && channel[0] == 0 && channel[1] == 1 && channel[2] == 2 && channel[3] == 3);
  }
  // Bytes of one level as the file holds it. RGB rows are taken as tightly packed and the header's
  // pitch is not consulted: 5 x 3 at 24 bits is 45 bytes.
  size_t stored(int w, int h) const {
    return format == PixelFormat::BGRA8 ? static_cast<size_t>(w) * h * pixelbytes : imagelevelbytes(format, w, h);
  }
};

bool readlayout(imagebytes::Reader* in, Layout* layout, std::string* error) {
  uint32_t magic;
  if (!in->u32(&magic) || magic != kMagic) return fail(error, "DDS: the file does not start with \"DDS \"");
  Header h;
  if (!readheader(in, &h)) return fail(error, "DDS: the file ends inside the header");
  if (h.size != kHeaderSize || h.pfsize != kPixelFormatSize) return fail(error, "DDS: bad header size");
  if ((h.caps2 & (kCubeMap | kVolume)) != 0) return fail(error, "DDS: cube and volume textures are not supported");
  // The sides are still unsigned here; the upper limit makes the casts to int below lossless.
  if (h.width == 0 || h.height == 0 || h.width > imagebytes::kMaxSide || h.height > imagebytes::kMaxSide)
    return fail(error, "DDS: bad size " + std::to_string(h.width) + " x " + std::to_string(h.height));
  const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);

  // A missing flag or a count of 0 means one level. Capping at 64 keeps the cast to int in range,
  // and a capped count is still refused below, since the largest side, 16384, allows 15 levels.
  int levels = (h.flags & kMipMapCount) && h.mipcount > 0 ? static_cast<int>(std::min<uint32_t>(h.mipcount, 64)) : 1;
  if (levels > fullchain(width, height))
    return fail(error, "DDS: " + std::to_string(h.mipcount) + " mip levels for a " + std::to_string(width) + " x " +
                           std::to_string(height) + " image");

  // The stored form: DXT blocks, or packed RGB pixels of 3 or 4 bytes.
  PixelFormat format = PixelFormat::BGRA8;
  int pixelbytes = 0;
  // Points into the caller's layout, so a failure further down can leave the channels partly set.
  // The other fields are written once every check has passed.
  int* channel = layout->channel;
  // The four-character code is tested first, so it decides when a header sets both flags.
  if (h.pfflags & kFourCC) {
    if (h.pffourcc == fourcc('D', 'X', 'T', '1')) format = PixelFormat::DXT1;
    else if (h.pffourcc == fourcc('D', 'X', 'T', '3')) format = PixelFormat::DXT3;
    else if (h.pffourcc == fourcc('D', 'X', 'T', '5')) format = PixelFormat::DXT5;
    else return fail(error, "DDS: unsupported compressed format");
  } else if (h.pfflags & kRGB) {
    if (h.bitcount != 32 && h.bitcount != 24)
      return fail(error, "DDS: unsupported " + std::to_string(h.bitcount) + "-bit pixels");
    pixelbytes = static_cast<int>(h.bitcount / 8);
    channel[0] = maskbyte(h.bmask, pixelbytes);
    channel[1] = maskbyte(h.gmask, pixelbytes);
    channel[2] = maskbyte(h.rmask, pixelbytes);
    // An alpha flag with a zero mask counts as no alpha and leaves -1, while a mask that is not
    // one whole byte is refused below.
    if ((h.pfflags & kAlphaPixels) && h.amask != 0) channel[3] = maskbyte(h.amask, pixelbytes);
    if (channel[0] < 0 || channel[1] < 0 || channel[2] < 0 || ((h.pfflags & kAlphaPixels) && h.amask && channel[3] < 0))
      return fail(error, "DDS: unsupported channel layout");
  } else {
    return fail(error, "DDS: unsupported pixel format");
  }
  layout->width = width;
  layout->height = height;
  layout->levels = levels;
  layout->format = format;
  layout->pixelbytes = pixelbytes;
  return true;
}

}  // namespace

// Tells where the levels lie in the file when they can be used without conversion. It returns
// false both for a bad header and for pixels that need decoding, without giving the reason or
// touching *levels.
bool ddskeptlevels(const std::vector<uint8_t>& file, DdsKeptLevels* levels) {
  imagebytes::Reader in(file);
  Layout layout;
  std::string ignored;
  if (!readlayout(&in, &layout, &ignored) || !layout.kept()) return false;
  levels->format = layout.format;
  levels->width = layout.width;
  levels->height = layout.height;
  // The reader now stands just past the tag and header, at byte 128, where level 0 begins. The
  // others follow back to back in the order of sizes.
  levels->offset = in.position();
  levels->sizes.clear();
  for (int level = 0, w = layout.width, h = layout.height; level < layout.levels; ++level) {
    // For DXT1 at 8 x 8 the sizes are 32, 8, 8 and 8, because a level smaller than a block still
    // takes a whole one.
    levels->sizes.push_back(layout.stored(w, h));
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  return true;
}

bool decodedds(const std::vector<uint8_t>& file, ImageData* image, std::string* error) {
  imagebytes::Reader in(file);
  Layout layout;
  if (!readlayout(&in, &layout, error)) return false;
  const PixelFormat format = layout.format;
  const int levels = layout.levels, pixelbytes = layout.pixelbytes;
  const int* channel = layout.channel;

  // Built aside and moved out at the end, so *image is unchanged when any level is cut short.
  ImageData out;
  out.format = format;
  int w = layout.width, lh = layout.height;
  for (int level = 0; level < levels; ++level) {
    ImageLevel dst;
    dst.width = w;
    dst.height = lh;
    const size_t stored = layout.stored(w, lh);
    const uint8_t* src;
    // The bounds check comes before the level's pixels are allocated, so a header claiming more
    // than the file holds costs no memory for that level.
    if (!in.take(stored, &src))
      return fail(error, "DDS: the file ends inside mip level " + std::to_string(level));
    if (layout.kept()) {
      dst.bytes.assign(src, src + stored);
    } else {
      dst.bytes.resize(static_cast<size_t>(w) * lh * 4);
      for (size_t p = 0, count = static_cast<size_t>(w) * lh; p < count; ++p) {
        const uint8_t* s = src + p * pixelbytes;
        uint8_t* d = &dst.bytes[p * 4];
        // Reorders the colour bytes to blue, green, red; a source stored red first has channel {2,
        // 1, 0}.
        for (int c = 0; c < 3; ++c) d[c] = s[channel[c]];
        // Pixels without stored alpha become opaque.
        d[3] = channel[3] >= 0 ? s[channel[3]] : 255;
      }
    }
    out.levels.push_back(std::move(dst));
    w = std::max(1, w / 2);
    lh = std::max(1, lh / 2);
  }
  *image = std::move(out);
  return true;
}

std::vector<uint8_t> encodedds(const ImageData& image) {
  std::vector<uint8_t> out;
  // An empty result means the image has no levels, or a level whose size or byte count does not
  // fit the chain.
  if (!imagebytes::levelsconsistent(image)) return out;
  const ImageLevel& top = image.levels[0];
  const bool compressed = image.format != PixelFormat::BGRA8;
  const bool mipmapped = image.levels.size() > 1;

  uint32_t flags = kCaps | kHeight | kWidth | kPixelFormat | (compressed ? kLinearSize : kPitch);
  if (mipmapped) flags |= kMipMapCount;
  imagebytes::put32(&out, kMagic);
  imagebytes::put32(&out, kHeaderSize);
  imagebytes::put32(&out, flags);
  imagebytes::put32(&out, static_cast<uint32_t>(top.height));
  imagebytes::put32(&out, static_cast<uint32_t>(top.width));
  // This field depends on the flag chosen above: the byte size of the whole top level for DXT, or
  // the bytes of one row for BGRA8, such as 1024 for a width of 256.
  imagebytes::put32(&out, compressed ? static_cast<uint32_t>(top.bytes.size()) : static_cast<uint32_t>(top.width) * 4);
  imagebytes::put32(&out, 0);  // depth
  // Written even for a single level, where the flag is absent; readlayout arrives at one level
  // either way.
  imagebytes::put32(&out, static_cast<uint32_t>(image.levels.size()));
  // The 11 reserved words that readheader skips.
  for (int i = 0; i < 11; ++i) imagebytes::put32(&out, 0);

  imagebytes::put32(&out, kPixelFormatSize);
  if (compressed) {
    const char digit = image.format == PixelFormat::DXT1 ? '1' : image.format == PixelFormat::DXT3 ? '3' : '5';
    imagebytes::put32(&out, kFourCC);
    imagebytes::put32(&out, fourcc('D', 'X', 'T', digit));
    // Bit count and the four masks, which have no meaning beside a four-character code.
    for (int i = 0; i < 5; ++i) imagebytes::put32(&out, 0);
  } else {
    imagebytes::put32(&out, kRGB | kAlphaPixels);
    imagebytes::put32(&out, 0);
    imagebytes::put32(&out, 32);
    // Red, green, blue and alpha masks in header order. They put blue in byte 0 and alpha in byte
    // 3, so readlayout finds such a file in the kept form.
    imagebytes::put32(&out, 0x00ff0000);
    imagebytes::put32(&out, 0x0000ff00);
    imagebytes::put32(&out, 0x000000ff);
    imagebytes::put32(&out, 0xff000000);
  }
  imagebytes::put32(&out, kTexture | (mipmapped ? kComplex | kMipMap : 0));
  for (int i = 0; i < 4; ++i) imagebytes::put32(&out, 0);  // caps2, caps3, caps4, reserved

  // No padding between levels, as the readers above expect.
  for (const ImageLevel& level : image.levels) out.insert(out.end(), level.bytes.begin(), level.bytes.end());
  return out;
}
