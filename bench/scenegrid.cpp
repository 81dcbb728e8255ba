// Scene-grid benchmark: a collision mesh whose triangles all lie in one cell
// of the grid, gridded at growing sizes. The time per triangle stays flat
// while the insertion is linear; a cell scanned whole for each triangle would
// make it grow with the count.
//
//   build/bench_scenegrid
#include <chrono>
#include <cstdio>

#include "render/dataprovider.h"
#include "world/logicmeshwriter.h"
#include "world/logicobj.h"
#include "world/scenegrid.h"

namespace {

using Clock = std::chrono::steady_clock;

// A small triangle inside the cell at (1, 1) to (4, 4), count times over.
CLogicMeshWriter stacked(uint32_t count) {
  CLogicMeshWriter w;
  const D3DXVECTOR3 up(0, 1, 0);
  for (D3DXVECTOR3 p : {D3DXVECTOR3(1, 0, 1), D3DXVECTOR3(1, 0, 4), D3DXVECTOR3(4, 0, 1)}) w.vertices.push_back({p, up});
  for (uint32_t i = 0; i < count; ++i)
    for (uint16_t v = 0; v < 3; ++v) w.indices.push_back(v);
  w.groups.push_back({0, static_cast<uint32_t>(w.indices.size()), 1});
  return w;
}

}  // namespace

int main() {
  std::printf("%10s %12s %16s\n", "triangles", "grid ms", "ns per triangle");
  for (uint32_t count : {10000u, 20000u, 40000u, 80000u}) {
    const std::string bytes = stacked(count).bytes();
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    TLogicMesh mesh;
    if (!mesh.read(source)) {
      std::printf("mesh not read: %s\n", mesh.error.c_str());
      return 1;
    }
    TerrainObj terrain;
    terrain.mesh = &mesh;
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    terrain.setfrommatrix(world);
    terrain.buildterraintriangles();
    const Clock::time_point start = Clock::now();
    TSceneGrid grid(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(20, 0, 20), {&terrain});
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%10u %12.2f %16.1f\n", count, ms, ms * 1e6 / count);
  }
  return 0;
}
