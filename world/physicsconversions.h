// Conversions between the renderer's row-vector matrices and vectors and the
// physics library's transforms (column vectors), used by everything that moves
// a physics body.
#pragma once

#include <LinearMath/btTransform.h>

#include "platform/d3dx_math.h"

// Upper 3x3 = the basis transposed, row 4 = origin, column 4 = (0, 0, 0, 1).
void matrixfromtransform(D3DXMATRIX& out, const btTransform& transform);
// The inverse of matrixfromtransform: basis = upper 3x3 transposed, origin = row 4.
void transformfrommatrix(btTransform& out, const D3DXMATRIX& matrix);
// A basis whose columns are the three vectors; their fourth components are ignored.
void basisfromcolumns(btMatrix3x3& out, const D3DXVECTOR4& c0, const D3DXVECTOR4& c1,
                      const D3DXVECTOR4& c2);
void vectorfromphysics(D3DXVECTOR3& out, const btVector3& v);
// Copies x, y, z; the fourth component becomes 0.
void vectortophysics(btVector3& out, const D3DXVECTOR3& v);
