// The device half of CStaticMesh: buffers and draw calls.
// Placeholder until the graphics device exists: read keeps the data only and
// the draws draw nothing, as they do for a mesh without buffers.
#include "render/staticmesh.h"

bool CStaticMesh::read(CDataProvider& source, DWORD usage, DWORD pool) {
  return readdata(source);
}

void CStaticMesh::release() {
  vertexbuffer = nullptr;
  indexbuffer = nullptr;
  vertexformat = 0;
  std::fill(std::begin(header), std::end(header), 0u);
  groups.clear();
  palettes.clear();
  vertexdata.clear();
  indexdata.clear();
}

void CStaticMesh::drawrange(bool bindstream, uint32_t start, uint32_t triangles) {}

void CStaticMesh::draw() { drawrange(true, 0, drawabletriangles()); }
void CStaticMesh::drawnostream() { drawrange(false, 0, drawabletriangles()); }
void CStaticMesh::drawtriangles(uint32_t n) { drawrange(true, 0, n < drawabletriangles() ? n : drawabletriangles()); }

void CStaticMesh::drawgroup(size_t group) {
  if (group < groups.size()) drawrange(true, groups[group].first, groups[group].count / 3);
}

void CStaticMesh::drawgroupnostream(size_t group) {
  if (group < groups.size()) drawrange(false, groups[group].first, groups[group].count / 3);
}
