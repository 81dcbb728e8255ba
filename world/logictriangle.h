// One triangle of a logic object: three vertices of its collision mesh, the
// kind bits of its group, and the segment test the agents run against it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx_math.h"

class TLogicObj;

class TLogicTriangle {
 public:
  // p0, p1 in world space. True when the segment crosses the triangle; then
  // hit is the world-space hit point, normal the vertex normals interpolated
  // there (world orientation) and the owner's lasthit this triangle. A segment
  // that crosses the plane outside the triangle zeroes hit.
  bool intersectsegment(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1);

  // P0, P1, P2 in index order, in the owner's object space (inside its mesh).
  std::vector<const D3DXVECTOR3*> positions;
  std::vector<const D3DXVECTOR3*> normals;
  D3DXVECTOR3 worldnormal;
  D3DXVECTOR3 normal;
  D3DXVECTOR3 hit;
  int32_t number = 0;
  uint32_t kind = 0;
  TLogicObj* owner = nullptr;
  bool active = true;
};
