// The procedural shapes of the data builder's meshes. Render meshes are of
// vertex type 4 (position, normal, one texture set) with 16-bit indices and
// one group, every triangle wound counter-clockwise seen from the side its
// normals face. Flat faces are textured by their own two axes, one repeat per
// 1 / uvscale units, so that neighbouring shapes tile alike. Sizes are full
// extents along x, y and z, and every shape is centred on its centre.
#pragma once

#include <cstdint>

#include "platform/d3dx_math.h"
#include "render/meshwriter.h"
#include "world/logicmeshwriter.h"

namespace databuilder {

CMeshWriter boxmesh(const D3DXVECTOR3& size, const D3DXVECTOR3& center, float uvscale);
// A wedge whose floor rises from height 0 at its -z end to size.y at its +z end.
CMeshWriter rampmesh(const D3DXVECTOR3& size, const D3DXVECTOR3& center, float uvscale);
// Upright along y, with both caps.
CMeshWriter cylindermesh(float radius, float height, int segments, const D3DXVECTOR3& center, float uvscale);
// Facing outward; inward (for a sky seen from inside) flips the normals and the winding.
CMeshWriter spheremesh(float radius, int rings, int segments, bool inward = false);
// Solid steps rising toward +z: step i (from 0) a column size.z / steps deep
// from the floor to the height (i + 1) x size.y / steps.
CMeshWriter stairsmesh(const D3DXVECTOR3& size, int steps, const D3DXVECTOR3& center, float uvscale);

// A flat grid of divisions x divisions squares facing up, one group of the kind.
CLogicMeshWriter logicplane(const D3DXVECTOR3& center, float length, float width, uint32_t kind, int divisions);
// The sloped floor of rampmesh with the same size and centre, one group of the kind.
CLogicMeshWriter logicramp(const D3DXVECTOR3& size, const D3DXVECTOR3& center, uint32_t kind, int divisions);

}  // namespace databuilder
