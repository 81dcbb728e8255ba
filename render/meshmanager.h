// The render-mesh cache: every ".mesh" by name (without folder and extension),
// loaded the first time its name is asked for. A level mesh and a weapon mesh
// of the same name are one entry. Emptied at level unload and by the scene's clear.
#pragma once

#include <string>

#include "render/namedcache.h"
#include "render/staticmesh.h"

class CMeshManager {
 public:
  static CMeshManager& getinstance();

  // Found by name: the cached mesh. Otherwise the file at path is read with
  // the usage and pool, and the mesh is stored whatever the read gave (a
  // failed read is reported once and leaves an empty mesh under the name).
  CStaticMesh* getMesh(const std::string& name, const std::string& path, DWORD usage, D3DPOOL pool);
  // "data\level<n>\meshes\<name>.mesh" of the level being played.
  CStaticMesh* getlevelmesh(const std::string& name, DWORD usage, D3DPOOL pool);
  // "data\common\weapons\<name>.mesh".
  CStaticMesh* getweaponmesh(const std::string& name, DWORD usage, D3DPOOL pool);
  void releaseall() { meshes.releaseall(); }
  size_t size() const { return meshes.size(); }

 private:
  TNamedCache<CStaticMesh, deleteresource<CStaticMesh>> meshes;
};
