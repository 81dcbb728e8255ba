// A collision mesh (".lmesh"): the logic and navigation geometry of a level.
// Header words (40 bytes): magic, version 1, -, vertex count, -, -, index
// count, -, group count, end magic. Then the group table (first index, index
// count, kind value), a separator, the vertices (position and normal, 24
// bytes), a separator, the 16-bit indices and a separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx_math.h"
#include "render/dataprovider.h"

struct TLogicGroup {
  uint32_t first = 0;
  uint32_t count = 0;
  uint32_t kind = 0;
};

struct TLogicVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
};
static_assert(sizeof(TLogicVertex) == 24, "a logic vertex is six floats as in the file");

class TLogicMesh {
 public:
  enum headerword { HW_MAGIC, HW_VERSION, HW_VERTICES = 3, HW_INDICES = 6, HW_GROUPS = 8, HW_END, HW_COUNT };

  TLogicMesh();

  // False (the reason in error) when the source is not open, the header is
  // wrong, or a group or index points outside the data; the mesh is then empty.
  // A block cut short is filled with zeros.
  bool read(CDataProvider& source);
  void release();

  uint32_t header[HW_COUNT];
  std::vector<TLogicGroup> groups;
  std::vector<TLogicVertex> vertices;
  std::vector<uint16_t> indices;
  std::string error;

 private:
  bool refuse(const std::string& reason);
};
