#include "world/boundingradius.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/staticmesh.h"

namespace {

// Every vertex format of the mesh files starts with the position.
constexpr size_t positionbytes = 3 * sizeof(float);

}  // namespace

float meshboundingradius(const CStaticMesh& mesh, const D3DXMATRIX& world) {
  const size_t stride = mesh.vertexsize();
  const size_t count = mesh.vertexcount();
  if (count == 0 || stride < positionbytes || mesh.vertexdata.size() < (count - 1) * stride + positionbytes) return 0;
  float low[3], high[3];
  for (size_t i = 0; i < count; ++i) {
    float p[3];
    std::memcpy(p, mesh.vertexdata.data() + i * stride, positionbytes);
    for (int k = 0; k < 3; ++k) {
      low[k] = i == 0 ? p[k] : std::min(low[k], p[k]);
      high[k] = i == 0 ? p[k] : std::max(high[k], p[k]);
    }
  }
  // The farthest corner of the box, turned and scaled by the matrix's rows
  // 1 to 3 (row vectors); the translation is the sphere's centre.
  float radius = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const float x = corner & 1 ? high[0] : low[0];
    const float y = corner & 2 ? high[1] : low[1];
    const float z = corner & 4 ? high[2] : low[2];
    const float wx = x * world._11 + y * world._21 + z * world._31;
    const float wy = x * world._12 + y * world._22 + z * world._32;
    const float wz = x * world._13 + y * world._23 + z * world._33;
    radius = std::max(radius, std::sqrt(wx * wx + wy * wy + wz * wz));
  }
  return std::isfinite(radius) ? radius : 0;
}
