// The data builder's mesh step: a level's "meshes.build.xml" describes its
// render and collision meshes as simple shapes, which become the level's
// "meshes\<name>.mesh" and "logicmeshes\<name>.lmesh" files. Each file is read
// back with the game's own reader before the step counts it as made.
//
//   <meshes>
//     <box name="crate" size="2 2 2" center="0 0 0" uvscale="0.5"/>
//     <ramp name="slope" size="4 2 8"/>                     rises toward +z
//     <cylinder name="pillar" radius="1" height="6" segments="16"/>
//     <sphere name="lamp1" radius="1" rings="8" segments="12"/>     (light volume)
//     <skysphere name="skysphere" radius="300"/>            seen from inside
//     <stairs name="steps" size="4 3 6" steps="6"/>         rising toward +z
//     <logicplane name="ground" center="0 0 0" length="40" width="40"
//                 kind="1" divisions="4"/>                 collision mesh, y up
//     <logicramp name="slope_ground" size="4 2 8" kind="1"/>  the ramp's floor
//   </meshes>
//
// Every shape takes center (default 0 0 0); render shapes take uvscale
// (default 1). A name is used once for each of the two kinds of mesh.
#pragma once

#include <set>
#include <string>

#include "tools/datafiles.h"

namespace databuilder {

struct TLevelMeshes {
  std::set<std::string> render;
  std::set<std::string> logic;
};

// Reads the description and adds every mesh under the data-relative level
// folder ("level1"); false with every fault (file and line) when the
// description is broken or a mesh does not read back.
bool buildlevelmeshes(const std::string& description, const std::string& levelfolder, COutputs* outputs,
                      TLevelMeshes* made, std::string* errors);

}  // namespace databuilder
