/*
 * Looks a collision mesh up by name and reads its file only on a miss; the overload without a path
 * builds the level's path and calls the other.
 */
#include "render/logicmeshmanager.h"

#include "core/debugprint.h"
#include "app/gsengine.h"  // the level index names the logic meshes folder
#include "core/numbertext.h"

CLogicMeshManager& CLogicMeshManager::getinstance() {
  static CLogicMeshManager instance;
  return instance;
}

TLogicMesh* CLogicMeshManager::getlogicmesh(const std::string& name) {
  return getlogicmesh(name, "data\\level" + itos(GSEngine::getinstance().level) + "\\logicmeshes\\" + name +
                                ".lmesh");
}

TLogicMesh* CLogicMeshManager::getlogicmesh(const std::string& name, const std::string& path) {
  // The name alone is the key: on a hit the path is ignored, even one of another level.
  if (meshes.has(name)) return meshes.find(name);
  auto* mesh = new TLogicMesh;
  CDataProvider source(path);
  if (!mesh->read(source)) debugprint("Collision mesh " + path + " not read: " + mesh->error + "\n");
  return meshes.store(name, mesh);
}
