/*
 * Carries rotations and positions between D3DX matrices and Bullet transforms by plain copying of
 * components, transposed where the two conventions differ. Nothing is normalised, so scale in a
 * matrix passes into the basis.
 */
#include "world/physicsconversions.h"

void matrixfromtransform(D3DXMATRIX& out, const btTransform& transform) {
  const btMatrix3x3& basis = transform.getBasis();
  const btVector3& origin = transform.getOrigin();
  for (int r = 0; r < 3; ++r) {
    // A quarter turn about z has basis[1][0] = 1, which lands in _12.
    for (int c = 0; c < 3; ++c) out.m[r][c] = basis[c][r];
    out.m[r][3] = 0;
  }
  out._41 = origin.x();
  out._42 = origin.y();
  out._43 = origin.z();
  out._44 = 1;
}

void transformfrommatrix(btTransform& out, const D3DXMATRIX& m) {
  btMatrix3x3 basis(m._11, m._21, m._31,
                    m._12, m._22, m._32,
                    m._13, m._23, m._33);
  out.setBasis(basis);
  out.setOrigin(btVector3(m._41, m._42, m._43));
}

void basisfromcolumns(btMatrix3x3& out, const D3DXVECTOR4& c0, const D3DXVECTOR4& c1,
                      const D3DXVECTOR4& c2) {
  // setValue takes its arguments row by row, so each vector fills a column by giving one component
  // to each row.
  out.setValue(c0.x, c1.x, c2.x,
               c0.y, c1.y, c2.y,
               c0.z, c1.z, c2.z);
}

void vectorfromphysics(D3DXVECTOR3& out, const btVector3& v) {
  out.x = v.x();
  out.y = v.y();
  out.z = v.z();
}

void vectortophysics(btVector3& out, const D3DXVECTOR3& v) {
  out.setValue(v.x, v.y, v.z);
  out.setW(0);
}
