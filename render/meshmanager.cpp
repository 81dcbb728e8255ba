/*
 * Serves render meshes from a cache by name. The level and weapon lookups only build a path and
 * pass it to getMesh, which does the reading and storing.
 */
#include "render/meshmanager.h"

#include "core/debugprint.h"
#include "app/gsengine.h"  // the level index names the meshes folder
#include "core/numbertext.h"

CMeshManager& CMeshManager::getinstance() {
  static CMeshManager instance;
  return instance;
}

CStaticMesh* CMeshManager::getMesh(const std::string& name, const std::string& path, DWORD usage, D3DPOOL pool) {
  // Usage and pool count only for the call that loads the mesh; a later call with other values
  // gets the mesh as it was first made.
  if (meshes.has(name)) return meshes.find(name);
  auto* mesh = new CStaticMesh;
  CDataProvider source(path);
  if (!mesh->read(source, usage, pool)) debugprint("Mesh " + path + " not read: " + mesh->error + "\n");
  return meshes.store(name, mesh);
}

CStaticMesh* CMeshManager::getlevelmesh(const std::string& name, DWORD usage, D3DPOOL pool) {
  return getMesh(name, "data\\level" + itos(GSEngine::getinstance().level) + "\\meshes\\" + name + ".mesh", usage,
                 pool);
}

CStaticMesh* CMeshManager::getweaponmesh(const std::string& name, DWORD usage, D3DPOOL pool) {
  return getMesh(name, "data\\common\\weapons\\" + name + ".mesh", usage, pool);
}
