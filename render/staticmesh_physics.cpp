/*
 * Describes the mesh's own vertex and index bytes to Bullet as one indexed part, without copying
 * them, so the mesh must not be released or read again while the array is in use.
 */
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "render/staticmesh.h"

btTriangleIndexVertexArray* CStaticMesh::makephysicsmesh() {
  uint32_t triangles = drawabletriangles();
  if (triangles == 0 || vertexcount() == 0) {
    error = "the mesh has no triangles";
    return nullptr;
  }
  // Three floats make 12 bytes, and Bullet takes them from the start of each vertex.
  if (vertexsize() < 3 * sizeof(float)) {
    error = "its vertices are too small to hold a position";
    return nullptr;
  }
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(triangles);
  part.m_triangleIndexBase = indexdata.data();
  // The index type follows the file: 16-bit and 32-bit files both give the
  // triangles they hold.
  part.m_indexType = indexsize() == 2 ? PHY_SHORT : PHY_INTEGER;
  // Bytes from one triangle to the next, not from index to index: 6 or 12.
  part.m_triangleIndexStride = static_cast<int>(3 * (indexsize() == 2 ? 2 : 4));
  part.m_numVertices = static_cast<int>(vertexcount());
  part.m_vertexBase = vertexdata.data();
  part.m_vertexStride = static_cast<int>(vertexsize() & ~3u);
  part.m_vertexType = PHY_FLOAT;
  auto* array = new btTriangleIndexVertexArray();
  array->addIndexedMesh(part, part.m_indexType);
  return array;
}
