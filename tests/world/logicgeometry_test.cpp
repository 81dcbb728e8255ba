/*
 * Checks the collision geometry from file bytes to segment tests. A CLogicMeshWriter produces the
 * bytes, readmesh parses them into a TLogicMesh, and terrain() builds triangles from that mesh
 * under a world matrix. Triangles point into the mesh's vertices, so the mesh has to outlive the
 * object; the tests declare it first so that it is destroyed last. A segment test returns whether
 * it hit and leaves the point and normal in the triangle or quad itself, so results are
 * overwritten by later tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/world/logicfixtures.h"
#include "world/logickinds.h"
#include "world/quadobject.h"
#include "tests/support/vectorexpect.h"

namespace {

constexpr float eps = 1e-4f;

// A right triangle in the object's x-z plane: (0,0,0), (0,0,2), (2,0,0).
CLogicMeshWriter onetriangle(uint32_t kind = 1) {
  CLogicMeshWriter w;
  logicfixtures::addtriangle(w, {0, 0, 0}, {0, 0, 2}, {2, 0, 0}, kind);
  return w;
}

TEST(LogicMeshRead, AGoodFileGivesItsGroupsVerticesAndIndices) {
  CLogicMeshWriter w = onetriangle(3);
  // addtriangle offsets the indices by the vertices already there, so this group starts at index 3
  // and uses vertices 3 to 5.
  logicfixtures::addtriangle(w, {5, 1, 5}, {5, 1, 6}, {6, 1, 5}, 7);
  ASSERT_EQ(w.check(), "");
  auto mesh = logicfixtures::readmesh(w.bytes());
  ASSERT_EQ(mesh->error, "");
  ASSERT_EQ(mesh->groups.size(), 2u);
  EXPECT_EQ(mesh->groups[1].first, 3u);
  EXPECT_EQ(mesh->groups[1].kind, 7u);
  ASSERT_EQ(mesh->vertices.size(), 6u);
  EXPECT_VEC_NEAR(mesh->vertices[4].position, 5, 1, 6);
  EXPECT_VEC_NEAR(mesh->vertices[4].normal, 0, 1, 0);
  EXPECT_EQ(mesh->indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST(LogicMeshRead, DamageIsRefusedWithAnEmptyMeshAndACutFileAsEndingEarly) {
  const std::string good = onetriangle().bytes();
  // The good file has a 40-byte header, one 12-byte group, three 24-byte vertices and three 2-byte
  // indices, with 4 bytes after each of these last three blocks: 142 in all. Offset 44 is thus the
  // group's index count, raised from 3 to 4, and offset 132 the first index. The huge vertex count
  // times 24 is 3 * 2^32, which wraps to 0 in 32 bits, so the size has to be computed wider or the
  // count limited.
  const struct {
    const char* what;
    size_t offset;
    uint32_t word;
  } damage[] = {{"magic", 0, 1}, {"version 2", 4, 2}, {"end word", 36, 0},
                {"group past the indices", 40 + 4, 4}, {"index past the vertices", 40 + 12 + 4 + 72 + 4, 0x00010003},
                {"huge vertex count", 12, 0x20000000}};
  for (const auto& d : damage) {
    // A fresh copy each time, so every case carries one fault only.
    std::string bytes = good;
    meshfixtures::putword(bytes, d.offset, d.word);
    auto mesh = logicfixtures::readmesh(bytes);
    EXPECT_NE(mesh->error, "") << d.what;
    EXPECT_TRUE(mesh->groups.empty() && mesh->vertices.empty() && mesh->indices.empty()) << d.what;
  }
  // Cut anywhere before the end of the index block: refused with the reason.
  // The closing separator alone may be missing.
  const size_t indexend = good.size() - 4;
  // The cuts fall after the header, after the group, inside the second vertex (30 of 72 bytes) and
  // one byte short of the last index.
  for (size_t cut : {size_t{40}, size_t{52}, size_t{40 + 12 + 4 + 30}, indexend - 1}) {
    auto mesh = logicfixtures::readmesh(good.substr(0, cut));
    EXPECT_EQ(mesh->error, "the file ends early") << "cut at " << cut;
    EXPECT_TRUE(mesh->groups.empty() && mesh->vertices.empty() && mesh->indices.empty()) << "cut at " << cut;
  }
  auto whole = logicfixtures::readmesh(good.substr(0, indexend));
  ASSERT_EQ(whole->error, "");
  EXPECT_EQ(whole->indices, (std::vector<uint16_t>{0, 1, 2}));
}

// 52 bytes: a valid header with 1 vertex, 8,000,000 indices and one group,
// then nothing. Padded with zeros they made 2.7 million triangles and a level
// load that never ended.
TEST(LogicMeshRead, AHeaderPromisingMoreThanTheFileHoldsIsRefused) {
  // Keeps the header and the one group. That group covers indices 0 to 2, well within the promised
  // 8,000,000, so its range gives no reason to refuse the file; the missing data does.
  std::string bytes = onetriangle().bytes().substr(0, 52);
  meshfixtures::putword(bytes, TLogicMesh::HW_VERTICES * 4, 1);
  meshfixtures::putword(bytes, TLogicMesh::HW_INDICES * 4, 8000000);
  auto mesh = logicfixtures::readmesh(bytes);
  EXPECT_EQ(mesh->error, "the file ends early");
  EXPECT_TRUE(mesh->groups.empty() && mesh->vertices.empty() && mesh->indices.empty());
}

TEST(LogicKinds, TerrainAndNavigationKindTables) {
  // Indexed by m. Values 5 to 8 repeat the kinds of 1 to 4 with 0x10 added, 9 gives 0x10 alone and
  // 10 the same as 5. The result is not m itself: 3 gives 4.
  const uint32_t terrain[] = {0, 1, 2, 4, 8, 0x11, 0x12, 0x14, 0x18, 0x10, 0x11};
  for (uint32_t m = 0; m <= 10; ++m) EXPECT_EQ(terrainkind(m), terrain[m]) << "m = " << m;
  // Pairs of m and the expected kind; 0 and 7 both give 8.
  const uint32_t nav[][2] = {{1, 1}, {2, 2}, {3, 4}, {7, 8}, {0, 8}};
  for (const auto& n : nav) EXPECT_EQ(navigationkind(n[0]), n[1]) << "m = " << n[0];
}

TEST(LogicObjBuild, EveryThreeIndicesOfAGroupMakeOneTriangleAndNoneReadsPastIt) {
  CLogicMeshWriter w;
  for (int i = 0; i < 6; ++i) w.vertices.push_back({D3DXVECTOR3(float(i), 0, float(i * i)), D3DXVECTOR3(0, 1, 0)});
  // The groups below pick (3, 4, 5) and (0, 2, 4), then (1, 3, 5). The last two indices make no
  // whole triangle and are dropped, and the first three belong to no group.
  w.indices = {0, 1, 2, 3, 4, 5, 0, 2, 4, 1, 3, 5, 0, 1};
  // Six indices from 3 (two triangles), then five (one whole triangle).
  w.groups = {{3, 6, 2}, {9, 5, 6}};
  auto mesh = logicfixtures::readmesh(w.bytes());
  ASSERT_EQ(mesh->error, "");
  auto obj = logicfixtures::terrain(mesh.get(), D3DXMATRIX());
  ASSERT_EQ(obj->triangles.size(), 3u);
  // Numbers start at 1 and run on across groups.
  EXPECT_EQ(obj->triangles[0]->number, 1);
  EXPECT_EQ(obj->triangles[1]->number, 2);
  EXPECT_EQ(obj->triangles[2]->number, 3);
  EXPECT_EQ(obj->triangles[0]->kind, 2u);
  // The file's kind 6 has gone through terrainkind, which gives 0x12.
  EXPECT_EQ(obj->triangles[2]->kind, 0x12u);
  // Compares addresses: corners are pointers into the mesh, not copies.
  EXPECT_EQ(obj->triangles[1]->positions[2], &mesh->vertices[4].position);
  EXPECT_EQ(obj->triangles[2]->positions[0], &mesh->vertices[1].position);
  for (const TLogicTriangle* t : obj->triangles) {
    EXPECT_EQ(t->owner, obj.get());
    EXPECT_TRUE(t->active);
    EXPECT_VEC_NEAR(t->hit, 0, 0, 0);
  }
}

// The owner is turned a quarter about y (front +x) and moved to (10, 2, -4):
// object point (x, y, z) lands at (10 + z, 2 + y, -4 - x).
D3DXMATRIX turnedandmoved() {
  D3DXMATRIX turn, move, world;
  D3DXMatrixRotationY(&turn, 3.14159265f / 2);
  D3DXMatrixTranslation(&move, 10, 2, -4);
  // D3DX multiplies row vectors from the left, so the turn applies first. With the factors swapped
  // the offset would be turned too, and the object's origin would land at (-4, 2, -10) instead of
  // (10, 2, -4).
  D3DXMatrixMultiply(&world, &turn, &move);
  return world;
}

TEST(LogicTriangleSegment, HitsAndMissesInWorldSpaceForATurnedMovedOwner) {
  auto mesh = logicfixtures::readmesh(onetriangle().bytes());
  auto obj = logicfixtures::terrain(mesh.get(), turnedandmoved());
  TLogicTriangle* t = obj->triangles[0];
  // Object point (0.5, 0, 0.5) is at world (10.5, 2, -4.5).
  EXPECT_VEC_NEAR(t->worldnormal, 0, 1, 0);
  ASSERT_TRUE(t->intersectsegment({10.5f, 5, -4.5f}, {10.5f, -5, -4.5f}));
  EXPECT_VEC_NEAR(t->hit, 10.5f, 2, -4.5f);
  EXPECT_VEC_NEAR(t->normal, 0, 1, 0);
  // A hit is also noted at the owner; the miss below leaves that pointer alone.
  EXPECT_EQ(obj->lasthit, t);

  // The plane is crossed beside the triangle (object (1.5, 0, 1.5)): hit zeroed.
  obj->lasthit = nullptr;
  // Object x + z is 3 here, while the slanted edge lies at 2.
  EXPECT_FALSE(t->intersectsegment({11.5f, 5, -5.5f}, {11.5f, -5, -5.5f}));
  EXPECT_VEC_NEAR(t->hit, 0, 0, 0);
  EXPECT_EQ(obj->lasthit, nullptr);

  // Ending exactly on the plane counts; staying above it does not and leaves hit.
  EXPECT_TRUE(t->intersectsegment({10.5f, 5, -4.5f}, {10.5f, 2, -4.5f}));
  // Object point (0.2, 0, 0.2) is within the triangle, so only the segment's end at y = 3, above
  // the plane at 2, makes this a miss. The hit kept from the earlier test is stale, so callers
  // must go by the return value.
  EXPECT_FALSE(t->intersectsegment({10.2f, 5, -4.2f}, {10.2f, 3, -4.2f}));
  EXPECT_VEC_NEAR(t->hit, 10.5f, 2, -4.5f);
  // Parallel to the plane: no crossing.
  EXPECT_FALSE(t->intersectsegment({10, 2, -4.5f}, {11, 2, -4.5f}));
}

TEST(LogicTriangleSegment, TheNormalIsInterpolatedFromTheVertexNormals) {
  CLogicMeshWriter w;
  // Each corner's normal is a different axis, so each component of the blended normal shows the
  // weight of one corner.
  w.vertices = {{D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0)},
                {D3DXVECTOR3(0, 0, 2), D3DXVECTOR3(0, 1, 0)},
                {D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(0, 0, 1)}};
  w.indices = {0, 1, 2};
  w.groups = {{0, 3, 1}};
  auto mesh = logicfixtures::readmesh(w.bytes());
  auto obj = logicfixtures::terrain(mesh.get(), D3DXMATRIX());
  // At P1 itself the normal is P1's.
  ASSERT_TRUE(obj->triangles[0]->intersectsegment({0, 1, 2}, {0, -1, 2}));
  EXPECT_VEC_NEAR(obj->triangles[0]->normal, 0, 1, 0);
  // At the centroid all three weigh the same.
  float third = 1 / std::sqrt(3.0f);
  ASSERT_TRUE(obj->triangles[0]->intersectsegment({2 / 3.0f, 1, 2 / 3.0f}, {2 / 3.0f, -1, 2 / 3.0f}));
  // The blend is (1/3, 1/3, 1/3), and scaling it to unit length gives about 0.577 for each
  // component.
  EXPECT_VEC_NEAR(obj->triangles[0]->normal, third, third, third);
}

TEST(LogicObjActive, DeactivatingKeepsTheTrianglesAndOnlyClearsTheirFlags) {
  CLogicMeshWriter w = onetriangle();
  logicfixtures::addtriangle(w, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}, 1);
  auto mesh = logicfixtures::readmesh(w.bytes());
  auto obj = logicfixtures::terrain(mesh.get(), D3DXMATRIX());
  obj->deactivate();
  // Switching off removes nothing, so pointers to the triangles stay valid and activate() only has
  // to set the flags again.
  ASSERT_EQ(obj->triangles.size(), 2u);
  for (const TLogicTriangle* t : obj->triangles) EXPECT_FALSE(t->active);
  obj->activate();
  for (const TLogicTriangle* t : obj->triangles) EXPECT_TRUE(t->active);
}

TEST(LogicObjBuild, AnEmptyMeshGivesNoTriangles) {
  // A refused file leaves an empty mesh, so building from it finds no groups, even though the
  // error is not looked at here.
  auto mesh = logicfixtures::readmesh("not a mesh");
  auto obj = logicfixtures::terrain(mesh.get(), D3DXMATRIX());
  EXPECT_TRUE(obj->triangles.empty());
}

TEST(QuadObjectSegment, ThroughTheCentreHitsAndJustOutsideAnEdgeMisses) {
  TQuadObject quad({0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4});
  EXPECT_VEC_NEAR(quad.position, 2, 0, 2);
  // The normal points up, against the cross product of the first two edges, (4, 0, 0) x (0, 0, 4)
  // = (0, -16, 0).
  EXPECT_VEC_NEAR(quad.normal, 0, 1, 0);
  ASSERT_TRUE(quad.intersectsegment({2, 1, 2}, {2, -1, 2}));
  EXPECT_TRUE(quad.hitflag);
  EXPECT_VEC_NEAR(quad.hit, 2, 0, 2);
  // The plane is crossed 0.01 beyond the edge at x = 4, so the flag and the hit are both cleared.
  EXPECT_FALSE(quad.intersectsegment({4.01f, 1, 2}, {4.01f, -1, 2}));
  EXPECT_FALSE(quad.hitflag);
  EXPECT_VEC_NEAR(quad.hit, 0, 0, 0);
  // Not reaching the plane leaves the hit as it was.
  quad.hit = D3DXVECTOR3(9, 9, 9);
  // Ends at y = 1, above the plane. The marker value (9, 9, 9) shows that the hit is not written
  // in this case.
  EXPECT_FALSE(quad.intersectsegment({2, 3, 2}, {2, 1, 2}));
  EXPECT_VEC_NEAR(quad.hit, 9, 9, 9);
}

}  // namespace
