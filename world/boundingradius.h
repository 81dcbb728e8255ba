// The bounding radius of a placed object: the sphere about the object's
// position that holds its whole mesh, which the render list's view test uses.
#pragma once

#include "platform/d3dx_math.h"

class CStaticMesh;

// The radius of the sphere about the world matrix's translation that holds the
// mesh's box of vertex positions turned and scaled by the matrix; 0 for a mesh
// without vertex positions.
float meshboundingradius(const CStaticMesh& mesh, const D3DXMATRIX& world);
