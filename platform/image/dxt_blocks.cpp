/*
 * Turns S3TC blocks into BGRA8 pixels. decodelevel walks a level block by block, has decodeblock
 * expand each into a 4 x 4 scratch tile, and copies the part inside the image. A DXT3 or DXT5
 * block holds 8 bytes of alpha and then 8 of colour. Colours are decoded first because that step
 * writes all four bytes of a pixel, and the alpha step then overwrites the fourth.
 */
#include "platform/image/dxt_blocks.h"

#include <cstring>

namespace dxtblocks {
namespace {

void expand565(uint16_t c, uint8_t* bgr) {
  uint8_t r = (c >> 11) & 0x1f, g = (c >> 5) & 0x3f, b = c & 0x1f;
  // Repeating the high bits in the low ones stretches the range fully: 31 becomes 248 | 7 = 255,
  // and 0 stays 0.
  bgr[0] = static_cast<uint8_t>(b << 3 | b >> 2);
  bgr[1] = static_cast<uint8_t>(g << 2 | g >> 4);
  bgr[2] = static_cast<uint8_t>(r << 3 | r >> 2);
}

// The colour half of a block: two 5:6:5 end points and 2-bit indices. DXT1
// with c0 <= c1 has three colours and transparent black; DXT3 and DXT5 always
// use four colours.
void decodecolours(const uint8_t* block, bool allowtransparent, uint8_t* pixels) {
  uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
  uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
  uint8_t palette[4][4];
  expand565(c0, palette[0]);
  expand565(c1, palette[1]);
  palette[0][3] = palette[1][3] = 255;
  // Compares the raw 16-bit values, so the order of the end points is itself the mode switch.
  bool fourcolours = !allowtransparent || c0 > c1;
  for (int c = 0; c < 3; ++c) {
    int a = palette[0][c], b = palette[1][c];
    if (fourcolours) {
      // With end points 255 and 0 the two between are 170 and 85; division rounds down.
      palette[2][c] = static_cast<uint8_t>((2 * a + b) / 3);
      palette[3][c] = static_cast<uint8_t>((a + 2 * b) / 3);
    } else {
      palette[2][c] = static_cast<uint8_t>((a + b) / 2);
      palette[3][c] = 0;
    }
  }
  palette[2][3] = 255;
  palette[3][3] = fourcolours ? 255 : 0;
  uint32_t indices = static_cast<uint32_t>(block[4]) | static_cast<uint32_t>(block[5]) << 8 |
                     static_cast<uint32_t>(block[6]) << 16 | static_cast<uint32_t>(block[7]) << 24;
  // Pixel 0, the top left, uses the lowest two bits.
  for (int i = 0; i < 16; ++i) std::memcpy(pixels + i * 4, palette[(indices >> (2 * i)) & 3], 4);
}

// DXT3: 4 bits of alpha a pixel, stored outright.
void explicitalpha(const uint8_t* block, uint8_t* pixels) {
  for (int i = 0; i < 16; ++i) {
    // The low half of each byte belongs to the left pixel of the pair.
    uint8_t nibble = (block[i / 2] >> ((i % 2) * 4)) & 0xf;
    // 15 * 17 = 255, so 4 bits cover the full range evenly.
    pixels[i * 4 + 3] = static_cast<uint8_t>(nibble * 17);
  }
}

// DXT5: two alpha end points and 3-bit indices into eight values between them
// (or six between them plus 0 and 255 when a0 <= a1).
void interpolatedalpha(const uint8_t* block, uint8_t* pixels) {
  int a0 = block[0], a1 = block[1];
  uint8_t values[8];
  values[0] = static_cast<uint8_t>(a0);
  values[1] = static_cast<uint8_t>(a1);
  if (a0 > a1) {
    // For 210 and 70 this gives 190, 170, 150, 130, 110 and 90.
    for (int k = 1; k <= 6; ++k) values[k + 1] = static_cast<uint8_t>(((7 - k) * a0 + k * a1) / 7);
  } else {
    // For 50 and 100 this gives 60, 70, 80 and 90.
    for (int k = 1; k <= 4; ++k) values[k + 1] = static_cast<uint8_t>(((5 - k) * a0 + k * a1) / 5);
    values[6] = 0;
    values[7] = 255;
  }
  // The 16 indices fill 48 bits and some straddle bytes (pixel 2 uses bits 6 to 8), so they are
  // gathered into one number first.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) pixels[i * 4 + 3] = values[(bits >> (3 * i)) & 7];
}

}  // namespace

void decodeblock(PixelFormat format, const uint8_t* block, uint8_t* pixels) {
  switch (format) {
    case PixelFormat::DXT1:
      decodecolours(block, true, pixels);
      break;
    case PixelFormat::DXT3:
      decodecolours(block + 8, false, pixels);
      explicitalpha(block, pixels);
      break;
    case PixelFormat::DXT5:
      decodecolours(block + 8, false, pixels);
      interpolatedalpha(block, pixels);
      break;
    case PixelFormat::BGRA8:
      break;
  }
}

void decodelevel(PixelFormat format, int width, int height, const uint8_t* blocks, uint8_t* pixels) {
  const int blockbytes = format == PixelFormat::DXT1 ? 8 : 16;
  // Rounds up, so a width of 5 takes two blocks.
  const int bw = (width + 3) / 4, bh = (height + 3) / 4;
  uint8_t decoded[64];
  for (int by = 0; by < bh; ++by) {
    for (int bx = 0; bx < bw; ++bx) {
      decodeblock(format, blocks + (static_cast<size_t>(by) * bw + bx) * blockbytes, decoded);
      for (int y = 0; y < 4 && by * 4 + y < height; ++y)
        for (int x = 0; x < 4 && bx * 4 + x < width; ++x)
          std::memcpy(pixels + ((static_cast<size_t>(by) * 4 + y) * width + bx * 4 + x) * 4, decoded + (y * 4 + x) * 4, 4);
    }
  }
}

}  // namespace dxtblocks
