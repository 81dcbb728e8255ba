// Writes collision meshes (".lmesh") in the format TLogicMesh reads. Used by
// the data builder and by tests to make their fixtures.
#pragma once

#include <string>
#include <vector>

#include "world/logicmesh.h"

class CLogicMeshWriter {
 public:
  std::vector<TLogicGroup> groups;
  std::vector<TLogicVertex> vertices;
  std::vector<uint16_t> indices;

  // Empty when the mesh can be written; otherwise what is wrong with it.
  std::string check() const;
  std::string bytes() const;
};
