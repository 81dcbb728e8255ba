// Collision meshes and logic objects for the logic-geometry tests.
#pragma once

#include <memory>
#include <string>

#include "tests/render/meshfixtures.h"
#include "world/logicmeshwriter.h"
#include "world/logicobj.h"

namespace logicfixtures {

// Adds one triangle (a, b, c) with upward normals in a group of its own kind.
inline void addtriangle(CLogicMeshWriter& w, D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3 c, uint32_t kind) {
  uint16_t base = static_cast<uint16_t>(w.vertices.size());
  for (const D3DXVECTOR3& p : {a, b, c}) w.vertices.push_back({p, D3DXVECTOR3(0, 1, 0)});
  w.groups.push_back({static_cast<uint32_t>(w.indices.size()), 3, kind});
  for (uint16_t i = 0; i < 3; ++i) w.indices.push_back(static_cast<uint16_t>(base + i));
}

inline std::unique_ptr<TLogicMesh> readmesh(const std::string& bytes) {
  auto mesh = std::make_unique<TLogicMesh>();
  meshfixtures::TBytes buffer(bytes);
  CMemoryDataProvider source = buffer.provider();
  mesh->read(source);
  return mesh;
}

// A terrain object over the mesh, placed by the world matrix.
inline std::unique_ptr<TLogicObj> terrain(TLogicMesh* mesh, const D3DXMATRIX& world, const std::string& name = "t") {
  auto obj = std::make_unique<TerrainObj>();
  obj->name = name;
  obj->mesh = mesh;
  obj->setfrommatrix(world);
  obj->buildterraintriangles();
  return obj;
}

}  // namespace logicfixtures
