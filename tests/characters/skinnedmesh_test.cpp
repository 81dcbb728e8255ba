// The skinned mesh file made from a core mesh: its header words, its groups,
// the weight and palette bytes in Direct3D colour order, the palettes, the
// index offsets of later submeshes, and its reading back.
#include <gtest/gtest.h>

#include <cstring>

#include "characters/charactercoremodel.h"
#include "render/meshframe.h"
#include "tests/characters/calfixtures.h"

namespace {

using calfixtures::strip;
using Influences = std::vector<CalCoreSubmesh::Influence>;

class SkinnedMeshFile : public ::testing::Test {
 protected:
  void TearDown() override { mesh = nullptr; }

  CStaticMesh& built() {
    bytes = CCharacterCoreModel::buildSkinnedMesh(mesh.get(), &error);
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(read.readdata(source)) << read.error;
    return read;
  }
  uint32_t word(size_t index) const {
    uint32_t w;
    std::memcpy(&w, &bytes[index * 4], 4);
    return w;
  }
  // The four bytes at offset within vertex v.
  std::vector<int> vertexbytes(size_t v, size_t offset) const {
    const unsigned char* p = &read.vertexdata[v * 56 + offset];
    return {p[0], p[1], p[2], p[3]};
  }
  float vertexfloat(size_t v, size_t offset) const {
    float f;
    std::memcpy(&f, &read.vertexdata[v * 56 + offset], 4);
    return f;
  }

  CalCoreMeshPtr mesh = new CalCoreMesh();
  std::vector<unsigned char> bytes;
  std::string error;
  CStaticMesh read;
};

}  // namespace

TEST_F(SkinnedMeshFile, TheHeaderWordsDescribeTheSkinnedVertices) {
  mesh->addCoreSubmesh(strip(5, {{0, 1.0f}}));
  mesh->addCoreSubmesh(strip(4, {{1, 1.0f}}));
  built();
  const uint32_t expected[] = {0x55776688, 2, 3 + 2, 9, 5, 0, 56, 15, 2, 2, 0x11112222};
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(word(i), expected[i]) << "header word " << i;
  ASSERT_EQ(read.groups.size(), 2u);
  EXPECT_EQ(read.groups[0].first, 0u);
  EXPECT_EQ(read.groups[0].count, 9u);
  EXPECT_EQ(read.groups[1].first, 9u);
  EXPECT_EQ(read.groups[1].count, 6u);
  EXPECT_EQ(read.vertexformat, 0x802D2u);
  EXPECT_EQ(word(11 + 4), 0x11112222u);
}

TEST_F(SkinnedMeshFile, WeightBytesSumTo255InColourOrder) {
  struct Case {
    Influences influences;
    std::vector<int> weights;  // as stored: w2, w1, w0, w3
  };
  const Case cases[] = {
      // 127 + 63 + 63 = 253: the first weight takes the remainder.
      {{{0, 0.5f}, {1, 0.25f}, {2, 0.25f}}, {63, 63, 129, 0}},
      {{{0, 1.0f}}, {0, 0, 255, 0}},
      // No influence: everything on palette entry 0.
      {{}, {0, 0, 255, 0}},
      {{{0, 0.25f}, {1, 0.25f}, {2, 0.25f}, {3, 0.25f}}, {63, 63, 66, 63}},
  };
  for (const Case& c : cases) {
    mesh = new CalCoreMesh();
    mesh->addCoreSubmesh(strip(3, c.influences));
    built();
    EXPECT_EQ(vertexbytes(0, 24), c.weights) << c.influences.size() << " influences";
  }
}

TEST_F(SkinnedMeshFile, PalettesListTheBonesInAscendingOrder) {
  // Bones 17 and 3: the palette is 3, 17; bone 3 is index 0 and bone 17 index 1.
  mesh->addCoreSubmesh(strip(3, {{17, 0.6f}, {3, 0.4f}}));
  // Five influences: the first four are written, the fifth is still listed.
  mesh->addCoreSubmesh(strip(3, {{4, 0.2f}, {5, 0.2f}, {6, 0.2f}, {7, 0.2f}, {2, 0.2f}}));
  built();
  ASSERT_EQ(read.palettes.size(), 2u);
  EXPECT_EQ(read.getpalette(0), (std::vector<uint32_t>{3, 17}));
  EXPECT_EQ(read.getpalette(1), (std::vector<uint32_t>{2, 4, 5, 6, 7}));
  // Indices as stored: p2, p1, p0, p3.
  EXPECT_EQ(vertexbytes(0, 28), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(vertexbytes(3, 28), (std::vector<int>{3, 2, 1, 4}));
  // The palette section: its mark, then per submesh the count and the bones.
  size_t at = bytes.size() / 4 - 1 - (1 + 2 + 1 + 5) - 1;
  EXPECT_EQ(word(at), 0x11888822u);
  EXPECT_EQ(word(at + 1), 2u);
  EXPECT_EQ(word(at + 2), 3u);
  EXPECT_EQ(word(at + 3), 17u);
  EXPECT_EQ(word(bytes.size() / 4 - 1), 0x11112222u);
}

TEST_F(SkinnedMeshFile, LaterSubmeshesIndexPastTheEarlierVertices) {
  mesh->addCoreSubmesh(strip(100, {{0, 1.0f}}));
  mesh->addCoreSubmesh(strip(50, {{0, 1.0f}}));
  built();
  ASSERT_EQ(read.groups.size(), 2u);
  size_t second = read.groups[1].first;
  EXPECT_EQ(read.index(second), 100u);
  EXPECT_EQ(read.index(second + 1), 101u);
  EXPECT_EQ(read.index(second + 2), 102u);
  EXPECT_EQ(read.index(read.indexcount() - 1), 149u);
  EXPECT_EQ(read.trianglecount(), 98u + 48u);
  EXPECT_EQ(read.vertexcount(), 150u);
  EXPECT_EQ(read.indexcount(), 3 * (98u + 48u));
}

TEST_F(SkinnedMeshFile, VerticesCarryPositionNormalCoordinatesAndATangent) {
  mesh->addCoreSubmesh(strip(4, {{0, 1.0f}}));
  // Without texture coordinates the defaults stand in.
  mesh->addCoreSubmesh(strip(3, {{0, 1.0f}}, false));
  built();
  EXPECT_FLOAT_EQ(vertexfloat(1, 0), 1.0f);
  EXPECT_FLOAT_EQ(vertexfloat(1, 4), 1.0f);
  EXPECT_FLOAT_EQ(vertexfloat(1, 20), 1.0f);
  EXPECT_FLOAT_EQ(vertexfloat(1, 32), 0.25f);
  EXPECT_FLOAT_EQ(vertexfloat(1, 36), 1.0f);
  float tangent = vertexfloat(1, 40) * vertexfloat(1, 40) + vertexfloat(1, 44) * vertexfloat(1, 44) +
                  vertexfloat(1, 48) * vertexfloat(1, 48);
  EXPECT_NEAR(tangent, 1.0f, 1e-3f);
  const float defaults[] = {0, 0, 1, 0, 0, 1};
  for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(vertexfloat(5, 32 + 4 * i), defaults[i]) << "float " << i;
}

TEST_F(SkinnedMeshFile, MeshesThatCannotBeExpressedAreRefused) {
  mesh->addCoreSubmesh(strip(40000, {{0, 1.0f}}));
  mesh->addCoreSubmesh(strip(30000, {{0, 1.0f}}));
  EXPECT_TRUE(CCharacterCoreModel::buildSkinnedMesh(mesh.get(), &error).empty());
  EXPECT_NE(error.find("70000 vertices"), std::string::npos) << error;

  mesh = new CalCoreMesh();
  CalCoreSubmesh* bad = strip(3, {{0, 1.0f}});
  CalCoreSubmesh::Face face;
  face.vertexId[0] = 0;
  face.vertexId[1] = 1;
  face.vertexId[2] = 7;
  bad->setFace(0, face);
  mesh->addCoreSubmesh(bad);
  EXPECT_TRUE(CCharacterCoreModel::buildSkinnedMesh(mesh.get(), &error).empty());
  EXPECT_NE(error.find("vertex 7"), std::string::npos) << error;
  EXPECT_TRUE(CCharacterCoreModel::buildSkinnedMesh(nullptr, &error).empty());
}
