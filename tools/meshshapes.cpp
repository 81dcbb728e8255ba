/*
 * Builds solid shapes as textured render meshes, and flat or sloping grids as collision meshes,
 * all in memory. Flat sides go through addface, which makes fresh vertices, lays the texture by
 * position and turns the triangles toward the given normal; curved sides write vertices and
 * indices directly, so neighbouring quads share smooth normals. rampmesh and logicramp both rise
 * from -z to +z, so with equal size and centre the collision surface lies on the visible slope.
 */
#include "tools/meshshapes.h"

#include <cmath>
#include <vector>

namespace databuilder {

namespace {

constexpr float pi = 3.14159265f;

CMeshWriter rendermesh() {
  CMeshWriter w;
  w.vertextype = 4;
  w.vertexsize = 32;
  w.indexsize = 2;
  return w;
}

void addvertex(CMeshWriter& w, const D3DXVECTOR3& p, const D3DXVECTOR3& n, float u, float v) {
  appendfloats(w.vertices, {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

D3DXVECTOR3 cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  D3DXVECTOR3 c;
  D3DXVec3Cross(&c, &a, &b);
  return c;
}

D3DXVECTOR3 unit(const D3DXVECTOR3& v) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, &v);
  return n;
}

// A flat convex polygon, corners in order around it (either way round); its
// triangles are wound to face n, and it is textured along its own axes.
void addface(CMeshWriter& w, const std::vector<D3DXVECTOR3>& corners, const D3DXVECTOR3& n, float uvscale) {
  D3DXVECTOR3 u, v;
  // For a normal near straight up or down the cross product with the y axis shrinks toward zero,
  // so such faces take x and z as texture axes. Otherwise n = (0, 0, 1), for one, gives u = (1, 0,
  // 0) and v = (0, -1, 0).
  if (std::fabs(n.y) > 0.9f) {
    u = D3DXVECTOR3(1, 0, 0);
    v = D3DXVECTOR3(0, 0, 1);
  } else {
    u = unit(cross(D3DXVECTOR3(0, 1, 0), n));
    v = cross(u, n);  // down the face, as image rows run
  }
  const uint32_t base = w.vertexcount();
  // Texture coordinates come from the position, not from the corner's place in the list, so
  // touching faces in the same plane continue one pattern.
  for (const D3DXVECTOR3& p : corners)
    addvertex(w, p, n, D3DXVec3Dot(&p, &u) * uvscale, D3DXVec3Dot(&p, &v) * uvscale);
  // The first three corners must not lie on one line, as their turn decides for the whole face.
  // Four corners give 0 1 2 and 0 2 3 when it agrees with n, else 0 2 1 and 0 3 2.
  const D3DXVECTOR3 e1 = corners[1] - corners[0], e2 = corners[2] - corners[0];
  const D3DXVECTOR3 facing = cross(e1, e2);
  const bool forward = D3DXVec3Dot(&facing, &n) > 0;
  for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
    w.indices.push_back(base);
    w.indices.push_back(base + (forward ? i : i + 1));
    w.indices.push_back(base + (forward ? i + 1 : i));
  }
}

// The eight corners of a box, index bits x, y, z (0 low, 1 high).
D3DXVECTOR3 corner(const D3DXVECTOR3& low, const D3DXVECTOR3& high, int bits) {
  // For example, bits 5 is 1 + 4: high x, low y, high z.
  return D3DXVECTOR3(bits & 1 ? high.x : low.x, bits & 2 ? high.y : low.y, bits & 4 ? high.z : low.z);
}

// The corner lists need only go around each face, since addface settles the winding.
void addbox(CMeshWriter& w, const D3DXVECTOR3& low, const D3DXVECTOR3& high, float uvscale) {
  auto c = [&](int bits) { return corner(low, high, bits); };
  addface(w, {c(1), c(3), c(7), c(5)}, {1, 0, 0}, uvscale);
  addface(w, {c(0), c(4), c(6), c(2)}, {-1, 0, 0}, uvscale);
  addface(w, {c(2), c(6), c(7), c(3)}, {0, 1, 0}, uvscale);
  addface(w, {c(0), c(1), c(5), c(4)}, {0, -1, 0}, uvscale);
  addface(w, {c(4), c(5), c(7), c(6)}, {0, 0, 1}, uvscale);
  addface(w, {c(0), c(2), c(3), c(1)}, {0, 0, -1}, uvscale);
}

}  // namespace

CMeshWriter boxmesh(const D3DXVECTOR3& size, const D3DXVECTOR3& center, float uvscale) {
  CMeshWriter w = rendermesh();
  addbox(w, center - size * 0.5f, center + size * 0.5f, uvscale);
  return w;
}

CMeshWriter rampmesh(const D3DXVECTOR3& size, const D3DXVECTOR3& center, float uvscale) {
  CMeshWriter w = rendermesh();
  const D3DXVECTOR3 low = center - size * 0.5f, high = center + size * 0.5f;
  // Bottom edge at the -z end, top edge at the +z end.
  const D3DXVECTOR3 a(low.x, low.y, low.z), b(high.x, low.y, low.z), c(high.x, high.y, high.z),
      d(low.x, high.y, high.z), e(low.x, low.y, high.z), f(high.x, low.y, high.z);
  // The slope runs along (0, size.y, size.z), and this normal is at right angles to it. Height 3
  // over depth 4 gives (0, 0.8, -0.6), below the 0.9 limit in addface, so the texture runs down
  // the slope.
  addface(w, {a, b, c, d}, unit(D3DXVECTOR3(0, size.z, -size.y)), uvscale);
  addface(w, {a, b, f, e}, {0, -1, 0}, uvscale);
  addface(w, {e, f, c, d}, {0, 0, 1}, uvscale);
  addface(w, {b, f, c}, {1, 0, 0}, uvscale);
  addface(w, {a, e, d}, {-1, 0, 0}, uvscale);
  return w;
}

CMeshWriter cylindermesh(float radius, float height, int segments, const D3DXVECTOR3& center, float uvscale) {
  CMeshWriter w = rendermesh();
  segments = segments < 3 ? 3 : segments;
  const float bottom = center.y - height / 2, top = center.y + height / 2;
  const float around = 2 * pi * radius * uvscale;
  std::vector<D3DXVECTOR3> lowring, highring;
  // The side repeats its first column at s = segments to end the texture there, but the cap rings
  // leave it out, or their outline would hold one corner twice.
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * pi * s / segments;
    const D3DXVECTOR3 n(std::sin(a), 0, std::cos(a));
    const D3DXVECTOR3 low(center.x + n.x * radius, bottom, center.z + n.z * radius);
    const D3DXVECTOR3 high(low.x, top, low.z);
    addvertex(w, low, n, around * s / segments, height * uvscale);
    addvertex(w, high, n, around * s / segments, 0);
    if (s < segments) {
      lowring.push_back(low);
      highring.push_back(high);
    }
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    // Each column added two vertices, low then high, so the next column starts two further on.
    const uint32_t l0 = 2 * s, h0 = l0 + 1, l1 = l0 + 2, h1 = l0 + 3;
    // Counter-clockwise seen from outside: the azimuth runs from +z toward +x.
    for (uint32_t i : {l0, l1, h1, l0, h1, h0}) w.indices.push_back(i);
  }
  addface(w, highring, {0, 1, 0}, uvscale);
  addface(w, lowring, {0, -1, 0}, uvscale);
  return w;
}

CMeshWriter spheremesh(float radius, int rings, int segments, bool inward) {
  CMeshWriter w = rendermesh();
  rings = rings < 2 ? 2 : rings;
  segments = segments < 3 ? 3 : segments;
  for (int r = 0; r <= rings; ++r) {
    const float polar = pi * r / rings;
    for (int s = 0; s <= segments; ++s) {
      const float azimuth = 2 * pi * s / segments;
      const D3DXVECTOR3 n(std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth));
      addvertex(w, n * radius, inward ? -n : n, float(s) / segments, float(r) / rings);
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  // Swapping the last two corners turns the triangle over; it goes with the negated normals above,
  // so an inward sphere has both its winding and its normals facing inside.
  auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
    w.indices.push_back(a);
    w.indices.push_back(inward ? c : b);
    w.indices.push_back(inward ? b : c);
  };
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = r * row + s, b = a + row;
      // The rings at the poles are single points, so each of their quads is one triangle.
      if (r + 1 < static_cast<uint32_t>(rings)) triangle(a, b, b + 1);
      if (r > 0) triangle(a, b + 1, a + 1);
    }
  return w;
}

CMeshWriter stairsmesh(const D3DXVECTOR3& size, int steps, const D3DXVECTOR3& center, float uvscale) {
  CMeshWriter w = rendermesh();
  steps = steps < 1 ? 1 : steps;
  const D3DXVECTOR3 low = center - size * 0.5f, high = center + size * 0.5f;
  // Each step a column from the floor to its tread, side by side.
  for (int i = 0; i < steps; ++i) {
    // Both ends come from i, not from a running sum, so one step ends exactly where the next
    // begins. With 3 steps, height 3 and depth 6, step i = 1 fills depth 2 to 4 up to height 2.
    const D3DXVECTOR3 steplow(low.x, low.y, low.z + size.z * i / steps);
    const D3DXVECTOR3 stephigh(high.x, low.y + size.y * (i + 1) / steps, low.z + size.z * (i + 1) / steps);
    addbox(w, steplow, stephigh, uvscale);
  }
  return w;
}

CLogicMeshWriter logicplane(const D3DXVECTOR3& center, float length, float width, uint32_t kind, int divisions) {
  // With height 0 the ramp's normal comes out as (0, 1, 0) for a positive width, and its vertices
  // stay at center.y.
  return logicramp(D3DXVECTOR3(length, 0, width), center, kind, divisions);
}

CLogicMeshWriter logicramp(const D3DXVECTOR3& size, const D3DXVECTOR3& center, uint32_t kind, int divisions) {
  CLogicMeshWriter w;
  divisions = divisions < 1 ? 1 : divisions;
  const int n = divisions + 1;
  const D3DXVECTOR3 normal = unit(D3DXVECTOR3(0, size.z, -size.y));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // fz sets height and depth together, which makes the slope: a height of 2 at divisions 4
      // rises 0.5 a row.
      const float fx = float(i) / divisions, fz = float(j) / divisions;
      w.vertices.push_back({D3DXVECTOR3(center.x - size.x / 2 + size.x * fx, center.y - size.y / 2 + size.y * fz,
                                        center.z - size.z / 2 + size.z * fz),
                            normal});
    }
  for (int j = 0; j < divisions; ++j)
    for (int i = 0; i < divisions; ++i) {
      uint16_t a = static_cast<uint16_t>(j * n + i), b = static_cast<uint16_t>(a + 1),
               c = static_cast<uint16_t>(a + n), d = static_cast<uint16_t>(c + 1);
      // (P1 - P0) x (P2 - P1) points up.
      for (uint16_t k : {a, c, d, a, d, b}) w.indices.push_back(k);
    }
  w.groups.push_back({0, static_cast<uint32_t>(w.indices.size()), kind});
  return w;
}

}  // namespace databuilder
