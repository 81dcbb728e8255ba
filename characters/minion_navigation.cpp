// The minion on the navigation mesh: vertical probes through the navigation
// triangles of the level, the per-frame move kept on the mesh, the sliding
// along the border of a closed (kind 8) zone, and the two probes by which a
// knocked-down minion's fall is chosen.
#include <cmath>

#include "characters/minion.h"
#include "characters/player.h"
#include "world/gameworld.h"
#include "world/logickinds.h"
#include "world/logicobj.h"
#include "world/quadobject.h"

namespace {

// Half the length of a vertical probe.
constexpr float probereach = 5.0f;
// How far ahead (along the heroine's front) and behind (away from her) the
// knock-down probes look.
constexpr float knockdistance = 3.0f;
// Half the height of the border walls built over a triangle's edges.
constexpr float wallhalfheight = 0.75f;
constexpr float pi = 3.1415927f, halfpi = 1.5707964f, twooverpi = 0.63661975f;
// A closed zone that a walking minion does not enter from outside.
constexpr uint32_t closedzone = LOGICKIND_POWERDOWN;

// The arc cosine of a dot product of unit vectors, safe against rounding.
float unitangle(float cosine) { return std::acos(cosine < -1 ? -1 : cosine > 1 ? 1 : cosine); }

// A unit vector; zero for a zero-length or broken one.
D3DXVECTOR3 unit(const D3DXVECTOR3& v) {
  const float length = D3DXVec3Length(&v);
  if (!(length > 0) || !std::isfinite(length)) return D3DXVECTOR3(0, 0, 0);
  return v / length;
}

// Against the wall's face: more than a right angle and at most a half turn.
bool againstface(float angle) { return angle > halfpi && angle <= pi; }

D3DXVECTOR3 worldcorner(const TLogicTriangle& triangle, int i) {
  D3DXVECTOR3 corner = *triangle.positions[static_cast<size_t>(i)];
  if (triangle.owner) D3DXVec3TransformCoord(&corner, &corner, &triangle.owner->world);
  return corner;
}

}  // namespace

bool Minion::probesegment(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1) {
  for (TLogicObj* object : CGameWorld::getinstance().navigationobjects)
    for (TLogicTriangle* triangle : object->triangles) {
      if (triangle->intersectsegment(p0, p1)) {
        contacttriangle = triangle;
        return true;
      }
      contacttriangle = nullptr;
    }
  return false;
}

bool Minion::probevertical(const D3DXVECTOR3& c) { return probesegment(c + probereach * up, c - probereach * up); }

bool Minion::probewall() {
  const Player* heroine = CGameWorld::getinstance().heroine;
  const D3DXVECTOR3 ahead = heroine ? heroine->front : front;
  if (!probevertical(position + knockdistance * ahead)) return true;
  return contacttriangle && (contacttriangle->kind & closedzone);
}

bool Minion::probeledge() {
  const Player* heroine = CGameWorld::getinstance().heroine;
  const D3DXVECTOR3 a = unit((heroine ? heroine->position : position) - position);
  if (probevertical(position - knockdistance * a)) return false;
  pushdirection = a;
  return true;
}

D3DXVECTOR3 Minion::constrainmove(const D3DXVECTOR3& d, bool slideonmiss) {
  const uint32_t previous = contacttriangle ? contacttriangle->kind : LOGICKIND_GROUND;
  if (probevertical(position + d)) {
    if ((contacttriangle->kind & closedzone) && !(previous & closedzone))
      return slidealongwall(d, position - d, position + d);
    return d;
  }
  if (slideonmiss) return slidealongwall(d, position - d, position + d);
  return D3DXVECTOR3(0, d.y, 0);
}

D3DXVECTOR3 Minion::slidealongwall(const D3DXVECTOR3& d, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1) {
  const D3DXVECTOR3 zero(0, 0, 0);
  if (!contacttriangle || contacttriangle->positions.size() < 3) return zero;
  const TLogicTriangle& t = *contacttriangle;
  const D3DXVECTOR3 V[3] = {worldcorner(t, 0), worldcorner(t, 1), worldcorner(t, 2)};
  const D3DXVECTOR3 n = t.worldnormal, o = wallhalfheight * n;
  const D3DXVECTOR3 centre = (V[0] + V[1] + V[2]) / 3;
  const int edges[3][2] = {{2, 0}, {1, 2}, {0, 1}};
  std::vector<TQuadObject> walls;
  for (const auto& edge : edges) {
    const D3DXVECTOR3 &a = V[edge[0]], &b = V[edge[1]];
    TQuadObject wall(a - o, b - o, b + o, a + o);
    // Each wall faces out of its triangle, whichever way the mesh is wound,
    // so that a move into the zone runs against it.
    const D3DXVECTOR3 outward = (a + b) / 2 - centre;
    if (D3DXVec3Dot(&wall.normal, &outward) < 0) wall = TQuadObject(b - o, a - o, a + o, b + o);
    walls.push_back(wall);
  }
  const int i = findcrossedwall(walls, p0, p1);
  if (i < 0) return zero;
  const D3DXVECTOR3 w = unit(p1 - p0), N = unit(walls[static_cast<size_t>(i)].normal);
  const float angle = unitangle(D3DXVec3Dot(&w, &N));
  if (!againstface(angle)) return zero;
  // 0 for a move straight against the wall, nearing 1 for a grazing one.
  const float k = (pi - angle) * twooverpi;
  D3DXVECTOR3 along;
  D3DXVec3Cross(&along, &n, &N);
  const D3DXVECTOR3 tangent = unit(along);
  const float s = D3DXVec3Dot(&tangent, &w) < 0 ? -1.0f : 1.0f;
  return tangent * (D3DXVec3Length(&d) * k * s);
}

int Minion::findcrossedwall(std::vector<TQuadObject>& quads, const D3DXVECTOR3& p0, const D3DXVECTOR3& p1) {
  const D3DXVECTOR3 dir = unit(p1 - p0);
  if (D3DXVec3LengthSq(&dir) == 0) return -1;
  for (size_t i = 0; i < quads.size(); ++i) {
    if (!quads[i].intersectsegment(p0, p1)) continue;
    const D3DXVECTOR3 N = unit(quads[i].normal);
    if (againstface(unitangle(D3DXVec3Dot(&N, &dir)))) return static_cast<int>(i);
  }
  return -1;
}
