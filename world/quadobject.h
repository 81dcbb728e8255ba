// A four-cornered surface in world space with a segment test, made by the
// heroine's and the minions' controllers.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx_math.h"
#include "world/entidad3d.h"

class TQuadObject : public CEntidad3D {
 public:
  // Corners in order around the quad; the object stands at the midpoint of A and C.
  TQuadObject(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, const D3DXVECTOR3& d);

  // True when the segment crosses the quad; hit is then the crossing. A
  // crossing of the plane outside the quad zeroes hit and hitflag.
  bool intersectsegment(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1);

  D3DXVECTOR3 A, B, C, D;
  D3DXVECTOR3 hit;
  D3DXVECTOR3 normal;
  bool hitflag = false;
  bool spare = false;
  D3DXMATRIX transform;
  std::string label;
  std::vector<D3DXVECTOR3> points;
  float extent = 1.5f;
};
