#include "world/scenegrid.h"

#include <cmath>

namespace {

struct TCrossing {
  int32_t line;
  float x, z;
};

// Crossings of the triangle's three edges with the infinite extension of a
// grid line, in the x-z plane. True when there was at least one.
bool crosslines(const D3DXVECTOR3 (&p)[3], const TSceneGrid::TLine& line, int32_t index,
                std::vector<TCrossing>& out) {
  float lx = line.x1 - line.x0, lz = line.z1 - line.z0;
  bool any = false;
  for (int e = 0; e < 3; ++e) {
    const D3DXVECTOR3& e0 = p[e];
    const D3DXVECTOR3& e1 = p[(e + 1) % 3];
    float den = (e1.x - e0.x) * lz - (e1.z - e0.z) * lx;
    if (den == 0) continue;
    float t = ((e0.z - line.z0) * lx - (e0.x - line.x0) * lz) / den;
    if (t < 0 || t > 1) continue;
    out.push_back({index, e0.x + t * (e1.x - e0.x), e0.z + t * (e1.z - e0.z)});
    any = true;
  }
  return any;
}

// Walks the lines from first on: crossings are gathered until the first line
// without one after a line that had some.
void walklines(const D3DXVECTOR3 (&p)[3], const std::vector<TSceneGrid::TLine>& lines, int32_t first,
               std::vector<TCrossing>& out) {
  bool found = false;
  for (int32_t i = first < 0 ? 0 : first; i < static_cast<int32_t>(lines.size()); ++i) {
    if (crosslines(p, lines[i], i, out)) found = true;
    else if (found) break;
  }
}

// A count of cells, or -1 when the value is no number or absurdly large, so
// that no float is ever cast out of range.
int32_t cellcount(float v) {
  if (!(v >= 0 && v <= static_cast<float>(TSceneGrid::maxcells))) return -1;
  return static_cast<int32_t>(v);
}

// floor(v) as an index, with everything below the grid (and no number) as -1
// and everything far beyond it clamped.
int32_t cellindex(float v) {
  float f = std::floor(v);
  if (!(f >= 0)) return -1;
  return f > static_cast<float>(TSceneGrid::maxcells) ? TSceneGrid::maxcells : static_cast<int32_t>(f);
}

}  // namespace

TSceneGrid::TSceneGrid(const D3DXVECTOR3& mn, const D3DXVECTOR3& mx, const TLogicObjList& objs)
    : minx(mn.x), minz(mn.z), maxx(mx.x), maxz(mx.z), objects(objs) {
  cols = cellcount(std::ceil(std::fabs(maxx - minx) * 0.2f));
  rows = cellcount(std::ceil(std::fabs(maxz - minz) / cell));
  // A scene without a size, or whose size is no number or too large, has no cells.
  if (cols <= 0 || rows <= 0) cols = rows = 0;
  cells.resize(static_cast<size_t>(rows) * cols);
  for (int32_t i = 0; i <= cols && rows > 0; ++i)
    xlines.push_back({minx + i * cell, minz, minx + i * cell, minz + rows * cell});
  for (int32_t j = 0; j <= rows && cols > 0; ++j)
    zlines.push_back({minx, minz + j * cell, minx + cols * cell, minz + j * cell});
  for (TLogicObj* object : objects)
    for (TLogicTriangle* t : object->triangles) insert(t);
}

int32_t TSceneGrid::columnof(float x) const { return cellindex((x - minx) / cell); }
int32_t TSceneGrid::rowof(float z) const { return cellindex((z - minz) / cell); }

const std::vector<TLogicTriangle*>* TSceneGrid::cellat(int32_t row, int32_t col) const {
  if (row < 0 || row >= rows || col < 0 || col >= cols) return nullptr;
  return &cells[static_cast<size_t>(row) * cols + col];
}

const std::vector<TLogicTriangle*>* TSceneGrid::cellofpoint(float x, float z) const {
  return cellat(rowof(z), columnof(x));
}

bool TSceneGrid::contains(const TLogicTriangle* triangle, int32_t row, int32_t col) const {
  const std::vector<TLogicTriangle*>* list = cellat(row, col);
  if (!list) return false;
  for (const TLogicTriangle* t : *list)
    if (t == triangle) return true;
  return false;
}

void TSceneGrid::add(TLogicTriangle* triangle, int32_t row, int32_t col) {
  // Cells outside the grid do not exist: a crossing of an outer line names one.
  if (row < 0 || row >= rows || col < 0 || col >= cols) return;
  // One triangle's insertions come one after another, so a cell that holds it
  // already holds it last: the check takes constant time, however full the cell.
  std::vector<TLogicTriangle*>& list = cells[static_cast<size_t>(row) * cols + col];
  if (list.empty() || list.back() != triangle) list.push_back(triangle);
}

void TSceneGrid::insert(TLogicTriangle* triangle) {
  if (cells.empty()) return;
  D3DXVECTOR3 p[3];
  for (int v = 0; v < 3; ++v) D3DXVec3TransformCoord(&p[v], triangle->positions[v], &triangle->owner->world);
  int left = 0, near = 0;
  for (int v = 1; v < 3; ++v) {
    if (p[v].x < p[left].x) left = v;
    if (p[v].z < p[near].z) near = v;
  }
  int32_t i = columnof(p[left].x);
  int32_t j = rowof(p[near].z);

  std::vector<TCrossing> xcross, zcross;
  walklines(p, xlines, i, xcross);
  walklines(p, zlines, j, zcross);
  for (const TCrossing& c : xcross) {
    int32_t r = rowof(c.z);
    add(triangle, r, c.line - 1);
    add(triangle, r, c.line);
  }
  for (const TCrossing& c : zcross) {
    int32_t col = columnof(c.x);
    add(triangle, c.line - 1, col);
    add(triangle, c.line, col);
  }
  if (xcross.empty() && zcross.empty()) add(triangle, j, i);
}
