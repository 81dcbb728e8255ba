// Square cells of 5 units over the level's ground rectangle (x, z), each
// listing the logic triangles that touch it, so that segment tests only look
// at the triangles near a point. Built once per level from the terrain or the
// navigation objects.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/d3dx_math.h"
#include "world/entidad3d.h"
#include "world/logicobj.h"

// Logic objects in name order (not owned).
typedef std::vector<TLogicObj*> TLogicObjList;

// The objects of a map by name (terrain or navigation objects), in its order.
template <class Map>
TLogicObjList logicobjectsof(const Map& byname) {
  TLogicObjList list;
  for (const auto& named : byname) list.push_back(named.second);
  return list;
}

class TSceneGrid : public CEntidad3D {
 public:
  // A grid line from (x0, z0) to (x1, z1).
  struct TLine {
    float x0, z0, x1, z1;
  };

  // Cells along one side at most (over 5 km of level); a larger scene gets none.
  static constexpr int32_t maxcells = 1024;

  // The y coordinates of the corners are ignored. Inserts every triangle of
  // every object, in the order given (the scene's name order).
  TSceneGrid(const D3DXVECTOR3& mincorner, const D3DXVECTOR3& maxcorner, const TLogicObjList& objects);

  bool contains(const TLogicTriangle* triangle, int32_t row, int32_t col) const;
  // The cell of column col and row row, or null outside the grid.
  const std::vector<TLogicTriangle*>* cellat(int32_t row, int32_t col) const;
  // The cell that holds the point (x, z), or null outside the grid.
  const std::vector<TLogicTriangle*>* cellofpoint(float x, float z) const;

  float minx, minz, maxx, maxz;
  float cell = 5.0f;
  int32_t cols, rows;
  // rows x cols lists; the cell of column c and row r is element r * cols + c.
  std::vector<std::vector<TLogicTriangle*>> cells;
  std::vector<TLine> xlines;
  std::vector<TLine> zlines;
  TLogicObjList objects;

 private:
  void insert(TLogicTriangle* triangle);
  void add(TLogicTriangle* triangle, int32_t row, int32_t col);
  int32_t columnof(float x) const;
  int32_t rowof(float z) const;
};
