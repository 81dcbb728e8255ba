// The collision-mesh cache: every ".lmesh" of the level by name, loaded on
// first use from the level's "logicmeshes" folder, emptied by the scene's clear.
#pragma once

#include <string>

#include "render/namedcache.h"
#include "world/logicmesh.h"

class CLogicMeshManager {
 public:
  static CLogicMeshManager& getinstance();

  // The mesh of that name; loaded from "data\level<n>\logicmeshes\<name>.lmesh"
  // the first time. A mesh that cannot be read is reported once and stays
  // under its name empty.
  TLogicMesh* getlogicmesh(const std::string& name);
  // Loads from the given path instead of the level's folder.
  TLogicMesh* getlogicmesh(const std::string& name, const std::string& path);
  void releaseall() { meshes.releaseall(); }
  size_t size() const { return meshes.size(); }

 private:
  TNamedCache<TLogicMesh, deleteresource<TLogicMesh>> meshes;
};
