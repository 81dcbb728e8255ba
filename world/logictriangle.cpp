/*
 * Tests a world-space segment against one triangle in the owner's object space, where the vertex
 * positions are stored. It finds the crossing with the plane, solves for the vertex weights there,
 * and on success takes the hit and the blended normal back to world space. The owner must be set
 * and three positions and normals filled in beforehand.
 */
#include "world/logictriangle.h"

#include "world/logicobj.h"

bool TLogicTriangle::intersectsegment(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1) {
  D3DXMATRIX toobject, unturn;
  D3DXMatrixInverse(&toobject, nullptr, &owner->world);
  D3DXMatrixInverse(&unturn, nullptr, &owner->orientation);
  D3DXVECTOR3 a, b, n;
  D3DXVec3TransformCoord(&a, &p0, &toobject);
  D3DXVec3TransformCoord(&b, &p1, &toobject);
  D3DXVec3TransformNormal(&n, &worldnormal, &unturn);
  D3DXVec3Normalize(&n, &n);

  const D3DXVECTOR3 &P0 = *positions[0], &P1 = *positions[1], &P2 = *positions[2];
  D3DXVECTOR3 toplane = P0 - a, along = b - a;
  float t = D3DXVec3Dot(&n, &toplane) / D3DXVec3Dot(&n, &along);
  // Written so that a segment parallel to the plane (no number) fails too.
  if (!(t >= 0 && t <= 1)) return false;

  D3DXVECTOR3 h = a + along * t;
  // Solves w = r * e1 + s * e2 by dot products. With e1 = (1, 0, 0), e2 = (0, 1, 0) and w = (0.25,
  // 0.5, 0), den is -1, s is 0.5 and r is 0.25, which leaves 0.25 for P0.
  D3DXVECTOR3 e1 = P2 - P0, e2 = P1 - P0, w = h - P0;
  float aa = D3DXVec3Dot(&e1, &e1), bb = D3DXVec3Dot(&e1, &e2), cc = D3DXVec3Dot(&e2, &e2);
  float dd = D3DXVec3Dot(&e1, &w), ee = D3DXVec3Dot(&e2, &w);
  float den = 1.0f / (bb * bb - aa * cc);
  float s = (dd * bb - ee * aa) * den;  // weight of P1
  float r = (ee * bb - dd * cc) * den;  // weight of P2
  if (!(s >= 0 && s <= 1) || !(r >= 0) || !(r + s <= 1)) {
    hit = D3DXVECTOR3(0, 0, 0);
    return false;
  }

  D3DXVECTOR3 blended = *normals[0] * (1 - r - s) + *normals[1] * s + *normals[2] * r;
  D3DXVec3TransformNormal(&normal, &blended, &owner->orientation);
  D3DXVec3Normalize(&normal, &normal);
  D3DXVec3TransformCoord(&hit, &h, &owner->world);
  owner->lasthit = this;
  return true;
}
