// The data builder's check of a level's scene file before it goes into the
// data: every element and attribute is one the scene loader reads, written so
// that it reads as meant; every name it refers to exists (meshes, collision
// meshes, textures, paths, particle systems, lights); every mechanism finds
// the objects its controller needs (see mechanismnames.h); and there is floor
// under the origin, where the heroine starts. Faults name the file and line.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/d3dx_math.h"

namespace databuilder {

// What the level's scene may refer to.
struct TSceneFacts {
  std::set<std::string> meshes;       // render meshes of the level
  std::set<std::string> logicmeshes;  // collision meshes of the level
  std::set<std::string> textures;     // names as the texture cache takes them
};

struct TSceneLight {
  std::string name;
  D3DXVECTOR3 center;
};

// A Lua function the level's scripts must define, and the scene line that asks for it.
struct TNeededFunction {
  std::string name;
  int line = 0;
};

// What the check found, for the checks of the lights file and the scripts.
struct TSceneSummary {
  std::vector<TSceneLight> lights;  // in document order
  std::vector<TNeededFunction> functions;
  std::set<std::string> controllertypes;
};

bool checkscene(const std::string& path, const TSceneFacts& facts, TSceneSummary* summary, std::string* errors);

}  // namespace databuilder
