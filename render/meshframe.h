// The frame that every binary mesh file shares: little-endian 32-bit words, a
// header that opens with a magic word and a version and closes with an end
// word, data blocks each followed by a separator word, and optional
// bone-palette sections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/dataprovider.h"

constexpr uint32_t MESHFRAME_MAGIC = 0x55776688;
constexpr uint32_t MESHFRAME_END = 0x11112222;
constexpr uint32_t MESHFRAME_PALETTE = 0x11888822;
constexpr uint32_t MESHFRAME_RENDERVERSION = 2;
constexpr uint32_t MESHFRAME_COLLISIONVERSION = 1;

// The most one block of a mesh may hold. Far above any mesh of the game; a
// header that promises more is not a mesh, and reading it would only fill
// memory with zeros.
constexpr uint64_t MESHFRAME_MAXBLOCKBYTES = 32u << 20;

// Pulls words and blocks of the frame from a byte source. Nothing is read past
// the end of the data: what a cut-short block lacks is filled with zeros, and a
// word that cannot be read counts as 0.
class CMeshFrameReader {
 public:
  explicit CMeshFrameReader(CDataProvider& source) : source(source) {}

  uint32_t word();
  void block(void* destination, size_t bytes);
  // Whether some read found the data ended before it.
  bool ranshort() const { return shortread; }
  size_t remaining() const { return source.remaining(); }
  // Whether the data still holds the given number of bytes; asked before a
  // block is allocated, so that a header cannot promise more than the file has.
  bool holds(uint64_t bytes) const { return bytes <= source.remaining(); }

 private:
  CDataProvider& source;
  bool shortread = false;
};

// The reason a reader gives for a block shorter than its header says.
constexpr const char* MESHFRAME_ENDSEARLY = "the file ends early";

// Text for a header block size that exceeds MESHFRAME_MAXBLOCKBYTES, or empty
// when count x size fits. what names the block in the text.
std::string meshframe_checkblock(const char* what, uint64_t count, uint64_t size);
