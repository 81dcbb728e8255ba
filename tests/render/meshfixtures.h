// Small meshes for the mesh tests, made with the game's own writers.
#pragma once

#include <string>

#include "render/dataprovider.h"
#include "render/meshwriter.h"

namespace meshfixtures {

// Appends a square of side 2 x size centred on (x, y, 0) in the x-z plane:
// four vertices of type 4 (position, normal, texture coordinate), two triangles.
inline void addfloor(CMeshWriter& w, float x, float y, float size) {
  uint32_t base = w.vertexcount();
  const float corners[4][2] = {{-size, -size}, {size, -size}, {size, size}, {-size, size}};
  for (const auto& c : corners) appendfloats(w.vertices, {x + c[0], y, c[1], 0, 1, 0, 0, 0});
  for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) w.indices.push_back(base + i);
}

// A mesh of one such floor centred on the origin's vertical.
inline CMeshWriter floor(float size, float y, uint32_t indexsize = 2) {
  CMeshWriter w;
  w.vertextype = 4;
  w.vertexsize = 32;
  w.indexsize = indexsize;
  addfloor(w, 0, y, size);
  return w;
}

// A provider over exactly the given bytes (copied into a buffer of that size,
// so that a read past the end shows under the sanitizers).
class TBytes {
 public:
  explicit TBytes(const std::string& bytes) : data(new unsigned char[bytes.size() ? bytes.size() : 1]), size(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), data);
  }
  ~TBytes() { delete[] data; }
  CMemoryDataProvider provider() const { return CMemoryDataProvider(data, static_cast<int32_t>(size)); }

 private:
  unsigned char* data;
  size_t size;
};

inline void putword(std::string& bytes, size_t offset, uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((word >> (8 * i)) & 0xff);
}

}  // namespace meshfixtures
