// One drawn object of the scene loader's render list: its mesh, a copy of its
// first material, and the two techniques that draw it (G-buffer pass and
// composite pass).
#pragma once

#include <string>

#include "world/meshinstance.h"

class CStaticMesh;
class TGameObj;

struct TRenderItem {
  CStaticMesh* mesh = nullptr;
  TMaterial material;
  std::string gbuffertechnique;
  std::string compositetechnique;
  // Not owned.
  TGameObj* object = nullptr;
};
