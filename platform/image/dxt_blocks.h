// Decoding of DXT1/3/5 (S3 texture compression) blocks to BGRA8 pixels.
#pragma once

#include <cstdint>

#include "platform/image_codec.h"

namespace dxtblocks {

// One 4 x 4 block (8 bytes for DXT1, 16 for DXT3 and DXT5) to 16 BGRA pixels,
// row by row from the top.
void decodeblock(PixelFormat format, const uint8_t* block, uint8_t* pixels);

// A whole level; blocks holds imagelevelbytes(format, width, height) bytes and
// pixels width x height x 4. Pixels of partial blocks past the edge are dropped.
void decodelevel(PixelFormat format, int width, int height, const uint8_t* blocks, uint8_t* pixels);

}  // namespace dxtblocks
