// Logic and navigation geometry of a level: a placed object made of logic
// triangles built from a collision mesh of the cache. TerrainObj is the kind
// of logic object that scripts reach (activate, deactivate).
#pragma once

#include <vector>

#include "world/entidad3d.h"
#include "world/logicmesh.h"
#include "world/logictriangle.h"

class TLogicObj : public CEntidad3D {
 public:
  TLogicObj() = default;
  virtual ~TLogicObj();
  TLogicObj(const TLogicObj&) = delete;
  TLogicObj& operator=(const TLogicObj&) = delete;

  // Both builders make one triangle of every three indices of each group, in
  // group order, placed by the current world matrix; they differ in the kind
  // bits they take from the group's kind value.
  void buildterraintriangles();
  void buildnavigationtriangles();

  void activate();
  void deactivate();

  // Not owned: the collision-mesh cache holds it.
  TLogicMesh* mesh = nullptr;
  std::vector<TLogicTriangle*> triangles;
  TLogicTriangle* lasthit = nullptr;

 private:
  void buildtriangles(uint32_t (*kindof)(uint32_t));
};

class TerrainObj : public TLogicObj {};
