// TGA files: an 18-byte header, an optional id and colour map, then true-colour
// pixels (B, G, R and, at 32 bits, A), plain or run-length coded. Rows are
// stored bottom-up unless descriptor bit 5 says top-down; the image read here
// always starts at the top row.
#include <cstring>

#include "platform/image/image_bytes.h"
#include "platform/image_codec.h"

using imagebytes::fail;

namespace {

constexpr uint8_t kTrueColour = 2, kTrueColourRLE = 10;
constexpr uint8_t kRightToLeft = 0x10, kTopDown = 0x20;

struct Header {
  uint8_t idlength, colourmaptype, imagetype;
  uint16_t mapfirst, maplength;
  uint8_t mapentrybits;
  uint16_t xorigin, yorigin, width, height;
  uint8_t pixelbits, descriptor;
};

bool readheader(imagebytes::Reader* in, Header* h) {
  return in->u8(&h->idlength) && in->u8(&h->colourmaptype) && in->u8(&h->imagetype) && in->u16(&h->mapfirst) &&
         in->u16(&h->maplength) && in->u8(&h->mapentrybits) && in->u16(&h->xorigin) && in->u16(&h->yorigin) &&
         in->u16(&h->width) && in->u16(&h->height) && in->u8(&h->pixelbits) && in->u8(&h->descriptor);
}

void storepixel(const uint8_t* src, int bytes, uint8_t* dst) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
  dst[3] = bytes == 4 ? src[3] : 255;
}

// Pixels in file order into `pixels` (count x 4 bytes).
bool readplain(imagebytes::Reader* in, size_t count, int bytes, uint8_t* pixels, std::string* error) {
  const uint8_t* src;
  if (!in->take(count * bytes, &src)) return fail(error, "TGA: the file ends inside the pixels");
  for (size_t p = 0; p < count; ++p) storepixel(src + p * bytes, bytes, pixels + p * 4);
  return true;
}

// Packets: a count byte (high bit: one pixel repeated, else literal pixels) for
// 1 to 128 pixels. Packets may run across rows but not past the image.
bool readrle(imagebytes::Reader* in, size_t count, int bytes, uint8_t* pixels, std::string* error) {
  size_t done = 0;
  while (done < count) {
    uint8_t packet;
    if (!in->u8(&packet)) return fail(error, "TGA: the file ends inside the pixels");
    size_t run = (packet & 0x7f) + 1u;
    if (run > count - done) return fail(error, "TGA: a run-length packet runs past the image");
    const uint8_t* src;
    if (packet & 0x80) {
      if (!in->take(bytes, &src)) return fail(error, "TGA: the file ends inside the pixels");
      for (size_t i = 0; i < run; ++i) storepixel(src, bytes, pixels + (done + i) * 4);
    } else {
      if (!in->take(run * bytes, &src)) return fail(error, "TGA: the file ends inside the pixels");
      for (size_t i = 0; i < run; ++i) storepixel(src + i * bytes, bytes, pixels + (done + i) * 4);
    }
    done += run;
  }
  return true;
}

}  // namespace

bool decodetga(const std::vector<uint8_t>& file, ImageData* image, std::string* error) {
  imagebytes::Reader in(file);
  Header h;
  if (!readheader(&in, &h)) return fail(error, "TGA: the file ends inside the header");
  if (h.imagetype != kTrueColour && h.imagetype != kTrueColourRLE)
    return fail(error, "TGA: unsupported image type " + std::to_string(h.imagetype) + " (true colour only)");
  if (h.pixelbits != 24 && h.pixelbits != 32)
    return fail(error, "TGA: unsupported " + std::to_string(h.pixelbits) + "-bit pixels");
  if (h.colourmaptype > 1) return fail(error, "TGA: bad colour map type");
  if (h.width == 0 || h.height == 0 || h.width > imagebytes::kMaxSide || h.height > imagebytes::kMaxSide)
    return fail(error, "TGA: bad size " + std::to_string(h.width) + " x " + std::to_string(h.height));
  // A true-colour image may still carry a colour map; it is not used.
  size_t mapbytes = h.colourmaptype == 1 ? static_cast<size_t>(h.maplength) * ((h.mapentrybits + 7u) / 8u) : 0;
  if (!in.skip(h.idlength) || !in.skip(mapbytes)) return fail(error, "TGA: the file ends inside the header");

  const int width = h.width, height = h.height, bytes = h.pixelbits / 8;
  const size_t count = static_cast<size_t>(width) * height;
  // The smallest pixel data that can hold the image: all of it, or for run
  // lengths one count byte and one pixel per 128 pixels. A file that cannot
  // hold the image it claims is refused before anything is allocated.
  const bool rle = h.imagetype == kTrueColourRLE;
  const size_t least = rle ? (count + 127) / 128 * (1 + bytes) : count * bytes;
  if (least > in.remaining()) return fail(error, "TGA: the file ends inside the pixels");
  std::vector<uint8_t> stored(count * 4);
  bool ok = rle ? readrle(&in, count, bytes, stored.data(), error)
                                          : readplain(&in, count, bytes, stored.data(), error);
  if (!ok) return false;

  ImageLevel level;
  level.width = width;
  level.height = height;
  level.bytes.resize(count * 4);
  const bool topdown = (h.descriptor & kTopDown) != 0, mirrored = (h.descriptor & kRightToLeft) != 0;
  for (int row = 0; row < height; ++row) {
    const int srcrow = topdown ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const int srcx = mirrored ? width - 1 - x : x;
      std::memcpy(&level.bytes[(static_cast<size_t>(row) * width + x) * 4],
                  &stored[(static_cast<size_t>(srcrow) * width + srcx) * 4], 4);
    }
  }
  image->format = PixelFormat::BGRA8;
  image->levels.clear();
  image->levels.push_back(std::move(level));
  return true;
}

namespace {

// One row as packets: a run where two or more neighbours are equal, literal
// pixels between runs; packets stop at the row's end.
void encoderow(const uint8_t* row, int width, std::vector<uint8_t>* out) {
  auto same = [row](int a, int b) { return std::memcmp(row + a * 4, row + b * 4, 4) == 0; };
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 128 && same(x, x + run)) ++run;
    if (run >= 2) {
      out->push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      out->insert(out->end(), row + x * 4, row + x * 4 + 4);
      x += run;
      continue;
    }
    int literal = 1;
    while (x + literal < width && literal < 128 && !(x + literal + 1 < width && same(x + literal, x + literal + 1)))
      ++literal;
    out->push_back(static_cast<uint8_t>(literal - 1));
    out->insert(out->end(), row + x * 4, row + (x + literal) * 4);
    x += literal;
  }
}

}  // namespace

std::vector<uint8_t> encodetga(const ImageData& image, bool rle) {
  std::vector<uint8_t> out;
  if (image.format != PixelFormat::BGRA8 || image.levels.empty()) return out;
  const ImageLevel& level = image.levels[0];
  if (level.width <= 0 || level.height <= 0 || level.width > 0xffff || level.height > 0xffff ||
      level.bytes.size() != imagelevelbytes(PixelFormat::BGRA8, level.width, level.height))
    return out;
  out = {0, 0, rle ? kTrueColourRLE : kTrueColour, 0, 0, 0, 0, 0};  // no id, no colour map
  imagebytes::put16(&out, 0);  // x origin
  imagebytes::put16(&out, 0);  // y origin
  imagebytes::put16(&out, static_cast<uint32_t>(level.width));
  imagebytes::put16(&out, static_cast<uint32_t>(level.height));
  out.push_back(32);
  out.push_back(kTopDown | 8);  // 8 alpha bits, top row first
  if (!rle) {
    out.insert(out.end(), level.bytes.begin(), level.bytes.end());
    return out;
  }
  for (int y = 0; y < level.height; ++y) encoderow(&level.bytes[static_cast<size_t>(y) * level.width * 4], level.width, &out);
  return out;
}
