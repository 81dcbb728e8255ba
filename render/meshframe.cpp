/*
 * Decodes words and raw blocks from a byte source; word is built on block, so both share its zero
 * fill and its short-read flag.
 */
#include "render/meshframe.h"

#include <cstring>

uint32_t CMeshFrameReader::word() {
  unsigned char bytes[4] = {0, 0, 0, 0};
  block(bytes, 4);
  // Bytes 88 66 77 55 give 0x55776688 whatever the machine's byte order.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void CMeshFrameReader::block(void* destination, size_t bytes) {
  if (bytes == 0) return;
  size_t got = source.read(destination, bytes);
  if (got < bytes) {
    std::memset(static_cast<unsigned char*>(destination) + got, 0, bytes - got);
    // Nothing sets this back to false, so one ranshort call after several reads covers them.
    shortread = true;
  }
}

std::string meshframe_checkblock(const char* what, uint64_t count, uint64_t size) {
  // Both factors are 32-bit, so the product fits in 64 bits.
  if (count * size <= MESHFRAME_MAXBLOCKBYTES) return std::string();
  // The limit is 33554432 bytes: 1048576 x 32 still passes, 1048577 x 32 ends here.
  return std::string("the header promises a ") + what + " block of " + std::to_string(count) +
         " x " + std::to_string(size) + " bytes, more than a mesh may hold";
}
