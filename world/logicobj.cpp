/*
 * Turns the groups of a collision mesh into heap-allocated triangles that the object owns and
 * deletes. The triangles point into the mesh's vertices, so the mesh must stay loaded and
 * unchanged while they are in use. Set the object's orientation before building, because the world
 * normals are computed once, from its value at that moment.
 */
#include "world/logicobj.h"

#include "world/logickinds.h"

uint32_t terrainkind(uint32_t m) {
  if (m == 0) return 0;
  if (m < 5) return 1u << (m - 1);
  // A value of 7 gives 7 % 5 = 2, so bit value 4 together with LOGICKIND_CLOSED.
  return (1u << (m % 5)) | LOGICKIND_CLOSED;
}

uint32_t navigationkind(uint32_t m) {
  switch (m) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    default: return 8;
  }
}

TLogicObj::~TLogicObj() {
  for (TLogicTriangle* t : triangles) delete t;
}

void TLogicObj::buildterraintriangles() { buildtriangles(terrainkind); }
void TLogicObj::buildnavigationtriangles() { buildtriangles(navigationkind); }

void TLogicObj::buildtriangles(uint32_t (*kindof)(uint32_t)) {
  if (!mesh) return;
  for (const TLogicGroup& g : mesh->groups) {
    // k names the third index of each triangle; a group whose count is not a
    // multiple of 3 ends with its last whole triangle.
    for (uint64_t k = static_cast<uint64_t>(g.first) + 2; k < static_cast<uint64_t>(g.first) + g.count; k += 3) {
      auto* t = new TLogicTriangle;
      for (uint64_t i = k - 2; i <= k; ++i) {
        const TLogicVertex& v = mesh->vertices[mesh->indices[i]];
        t->positions.push_back(&v.position);
        t->normals.push_back(&v.normal);
      }
      const D3DXVECTOR3 &p0 = *t->positions[0], &p1 = *t->positions[1], &p2 = *t->positions[2];
      D3DXVECTOR3 e01 = p1 - p0, e12 = p2 - p1;
      D3DXVec3Cross(&t->normal, &e01, &e12);
      D3DXVec3TransformNormal(&t->worldnormal, &t->normal, &orientation);
      D3DXVec3Normalize(&t->worldnormal, &t->worldnormal);
      // Counts along the mesh's whole index list, not within the group: a group with first 6
      // starts at k = 8, number 2.
      t->number = static_cast<int32_t>(k / 3);
      t->kind = kindof(g.kind);
      t->owner = this;
      triangles.push_back(t);
    }
  }
}

// Only the flags change; intersectsegment does not look at them, so its caller has to test active
// itself.
void TLogicObj::activate() {
  for (TLogicTriangle* t : triangles) t->active = true;
}

void TLogicObj::deactivate() {
  for (TLogicTriangle* t : triangles) t->active = false;
}
