// The data builder's mesh step: a level's "meshes.build.xml" describes its
// render and collision meshes as simple shapes, which become the level's
// "meshes\<name>.mesh" and "logicmeshes\<name>.lmesh" files. Each file is read
// back with the game's own reader before the step counts it as made.
//
//   <meshes>
//     <box name="crate" size="2 2 2" center="0 0 0" uvscale="0.5"/>      render mesh, 6 faces
//     <sphere name="lamp1" radius="1" rings="8" segments="12"/>         render mesh (light volume)
//     <logicplane name="ground" center="0 0 0" length="40" width="40"
//                 kind="1" divisions="4"/>                             collision mesh, y up
//   </meshes>
#pragma once

#include <string>

#include "platform/d3dx_math.h"
#include "render/meshwriter.h"
#include "world/logicmeshwriter.h"

namespace databuilder {

// Vertex type 4 (position, normal, one texture set), 16-bit indices, one group;
// faces wound counter-clockwise seen from outside.
CMeshWriter boxmesh(const D3DXVECTOR3& size, const D3DXVECTOR3& center, float uvscale);
CMeshWriter spheremesh(float radius, int rings, int segments);
// A flat grid of divisions x divisions squares facing up, one group of the kind.
CLogicMeshWriter logicplane(const D3DXVECTOR3& center, float length, float width, uint32_t kind, int divisions);

// Writes every mesh of the description into the level's data folder.
bool buildlevelmeshes(const std::string& description, const std::string& levelfolder, std::string* errors);

}  // namespace databuilder
