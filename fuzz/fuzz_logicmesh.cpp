// Feeds any bytes to the collision-mesh reader, then builds terrain and
// navigation objects over what it accepted, grids them, and runs segment tests
// through the grid's cells.
#include <cstdlib>

#include "render/dataprovider.h"
#include "world/logicmesh.h"
#include "world/logicobj.h"
#include "world/scenegrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMemoryDataProvider source(data, static_cast<int32_t>(size > 0x7fffffff ? 0x7fffffff : size));
  TLogicMesh mesh;
  if (!mesh.read(source)) return 0;
  TerrainObj terrain;
  terrain.mesh = &mesh;
  D3DXMATRIX world;
  D3DXMatrixTranslation(&world, 1, 0, -2);
  terrain.setfrommatrix(world);
  terrain.buildterraintriangles();
  TLogicObj navigation;
  navigation.mesh = &mesh;
  navigation.buildnavigationtriangles();
  size_t whole = 0;
  for (const TLogicGroup& g : mesh.groups) whole += g.count / 3;
  if (terrain.triangles.size() != whole || navigation.triangles.size() != whole) std::abort();

  TSceneGrid grid(D3DXVECTOR3(-20, 0, -20), D3DXVECTOR3(20, 0, 20), {&terrain, &navigation});
  for (float x = -19; x < 20; x += 7.5f)
    for (float z = -19; z < 20; z += 7.5f) {
      const std::vector<TLogicTriangle*>* cell = grid.cellofpoint(x, z);
      if (!cell) std::abort();
      for (TLogicTriangle* t : *cell) t->intersectsegment(D3DXVECTOR3(x, 10, z), D3DXVECTOR3(x, -10, z));
    }
  return 0;
}
