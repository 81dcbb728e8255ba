// Feeds any bytes to the render-mesh reader, then checks what it accepted: no
// group, index or palette points outside the data, and the physics mesh made
// from it names only vertices it has and survives a ray test.
#include <btBulletCollisionCommon.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "render/staticmesh.h"
#include "tests/support/raydown.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void checkphysics(CStaticMesh& mesh) {
  std::unique_ptr<btTriangleIndexVertexArray> array(mesh.makephysicsmesh());
  if (!array) return;
  const unsigned char *vertices = nullptr, *indices = nullptr;
  int vertexcount = 0, vertexstride = 0, indexstride = 0, triangles = 0;
  PHY_ScalarType vertextype, indextype;
  array->getLockedReadOnlyVertexIndexBase(&vertices, vertexcount, vertextype, vertexstride, &indices, indexstride,
                                          triangles, indextype);
  check(static_cast<size_t>(vertexcount - 1) * vertexstride + 12 <= mesh.vertexdata.size());
  check(static_cast<size_t>(triangles) * indexstride <= mesh.indexdata.size());
  for (size_t i = 0; i < static_cast<size_t>(triangles) * 3; ++i) check(mesh.index(i) < mesh.vertexcount());
  array->unLockReadOnlyVertexBase(0);
  // Quantised bounds need finite coordinates; the game's meshes have them.
  for (size_t v = 0; v < mesh.vertexcount(); ++v)
    for (int c = 0; c < 3; ++c) {
      float f;
      std::memcpy(&f, &mesh.vertexdata[v * mesh.vertexsize() + 4 * c], 4);
      if (!(f > -1e6f && f < 1e6f)) return;
    }
  btBvhTriangleMeshShape shape(array.get(), true, true);
  btCollisionObject body;
  body.setCollisionShape(&shape);
  rayheight(&body, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMemoryDataProvider source(data, static_cast<int32_t>(size > 0x7fffffff ? 0x7fffffff : size));
  CStaticMesh mesh;
  if (!mesh.readdata(source)) {
    check(mesh.vertexdata.empty() && mesh.groups.empty() && mesh.palettes.empty());
    return 0;
  }
  for (size_t g = 0; g < mesh.groups.size(); ++g)
    check(static_cast<uint64_t>(mesh.groups[g].first) + mesh.groups[g].count <= mesh.indexcount());
  check(mesh.palettes.empty() || mesh.palettes.size() == mesh.groups.size());
  check(mesh.drawabletriangles() * 3ull <= mesh.indexcount());
  checkphysics(mesh);
  return 0;
}
