/*
 * Tests a segment against a flat quad: first the crossing with the plane, then whether that point
 * lies within the edges. The plane comes from A, B and C alone, so D is expected to lie in it.
 */
#include "world/quadobject.h"

TQuadObject::TQuadObject(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                         const D3DXVECTOR3& d)
    : A(a), B(b), C(c), D(d) {
  D3DXMatrixIdentity(&world);
  moveandturn((A + C) * 0.5f, 0);
  D3DXVECTOR3 ba = A - B, bc = C - B;
  D3DXVec3Cross(&normal, &ba, &bc);
  D3DXVec3Normalize(&normal, &normal);
}

bool TQuadObject::intersectsegment(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1) {
  D3DXVECTOR3 toplane = A - p0, along = p1 - p0;
  float t = D3DXVec3Dot(&normal, &toplane) / D3DXVec3Dot(&normal, &along);
  if (!(t >= 0 && t <= 1)) return false;
  hit = p0 + along * t;

  const D3DXVECTOR3* corners[4] = {&A, &B, &C, &D};
  // A crossing is rejected when it lies behind the start of an edge, measured along that edge. In
  // the rectangle (0,0), (4,0), (4,2), (0,2) the point (5,1) passes edges 0 and 1 and fails at
  // edge 2.
  for (int i = 0; i < 4; ++i) {
    D3DXVECTOR3 edge = *corners[(i + 1) % 4] - *corners[i], tohit = hit - *corners[i];
    D3DXVec3Normalize(&edge, &edge);
    D3DXVec3Normalize(&tohit, &tohit);
    if (D3DXVec3Dot(&tohit, &edge) < 0) {
      hit = D3DXVECTOR3(0, 0, 0);
      hitflag = false;
      return false;
    }
  }
  hitflag = true;
  return true;
}
