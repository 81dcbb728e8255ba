/*
 * Tests the shapes, textures and copied files that the data builder makes. The shape tests build a
 * mesh in memory and read positions and normals straight from its vertex bytes, or pass its bytes
 * through the game's own reader. The others write a small XML description into a temporary folder,
 * run one builder step on it and look at the files that come out. Each of those folders carries
 * the process id and is removed before use as well as at the end, so files left by an earlier run
 * cannot decide a result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "render/staticmesh.h"
#include "tests/render/meshfixtures.h"
#include "tools/datafiles.h"
#include "tools/meshbuilder.h"
#include "tools/texturebuilder.h"
#include "world/logicmesh.h"
#include "world/logicobj.h"

namespace fs = std::filesystem;

namespace {

// vertices is a run of bytes with vertexsize bytes to a vertex, and the position is the first
// three floats. memcpy reads them without asking for aligned bytes. vertex must be below
// vertexcount(), as nothing here checks it.
D3DXVECTOR3 position(const CMeshWriter& w, uint32_t vertex) {
  float f[3];
  std::memcpy(f, &w.vertices[vertex * w.vertexsize], sizeof f);
  return D3DXVECTOR3(f[0], f[1], f[2]);
}

// The normal starts at byte 12, after the three 4-byte floats of the position, so this holds only
// for formats that put the normal directly behind it.
D3DXVECTOR3 normalof(const CMeshWriter& w, uint32_t vertex) {
  float f[3];
  std::memcpy(f, &w.vertices[vertex * w.vertexsize + 12], sizeof f);
  return D3DXVECTOR3(f[0], f[1], f[2]);
}

// Every triangle is wound counter-clockwise seen from the side its vertex
// normals face: its face normal agrees with them.
void expectwoundoutward(const CMeshWriter& w) {
  for (size_t t = 0; t + 2 < w.indices.size(); t += 3) {
    D3DXVECTOR3 a = position(w, w.indices[t]), b = position(w, w.indices[t + 1]), c = position(w, w.indices[t + 2]);
    D3DXVECTOR3 ab = b - a, ac = c - a, face;
    D3DXVec3Cross(&face, &ab, &ac);
    // Only the sign of the dot product matters, so the sum of the normals need not be scaled. A
    // triangle without area has a zero face normal and fails too, since 0 is not greater than 0.
    D3DXVECTOR3 n = normalof(w, w.indices[t]) + normalof(w, w.indices[t + 1]) + normalof(w, w.indices[t + 2]);
    EXPECT_GT(D3DXVec3Dot(&face, &n), 0) << "triangle " << t / 3;
  }
}

TEST(MeshBuilder, BoxesAndSpheresAreClosedOutwardShapesOfTheirSize) {
  // Size 2, 4, 6 around (1, 0, 0) reaches from (0, -2, -3) to (2, 2, 3). The 6 faces share no
  // vertices, so each can have its own normal: 6 * 4 = 24 vertices and 6 * 2 * 3 = 36 indices.
  CMeshWriter box = databuilder::boxmesh({2, 4, 6}, {1, 0, 0}, 1);
  EXPECT_EQ(box.check(), "");
  EXPECT_EQ(box.vertexcount(), 24u);
  EXPECT_EQ(box.indices.size(), 36u);
  expectwoundoutward(box);
  D3DXVECTOR3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
  for (uint32_t v = 0; v < box.vertexcount(); ++v) {
    D3DXVECTOR3 p = position(box, v);
    D3DXVec3Minimize(&low, &low, &p);
    D3DXVec3Maximize(&high, &high, &p);
  }
  EXPECT_EQ(low, D3DXVECTOR3(0, -2, -3));
  EXPECT_EQ(high, D3DXVECTOR3(2, 2, 3));

  CMeshWriter sphere = databuilder::spheremesh(2, 6, 8);
  EXPECT_EQ(sphere.check(), "");
  expectwoundoutward(sphere);
  for (uint32_t v = 0; v < sphere.vertexcount(); ++v) {
    D3DXVECTOR3 p = position(sphere, v);
    EXPECT_NEAR(D3DXVec3Length(&p), 2, 1e-5);
  }
}

TEST(MeshBuilder, ALogicPlaneFacesUpWithTheKindOfItsGroup) {
  CLogicMeshWriter plane = databuilder::logicplane({0, 1, 0}, 10, 6, 2, 2);
  EXPECT_EQ(plane.check(), "");
  ASSERT_EQ(plane.groups.size(), 1u);
  // 24 indices are the 8 triangles that the terrain is expected to hold below.
  EXPECT_EQ(plane.groups[0].count, 24u);
  const std::string bytes = plane.bytes();
  TLogicMesh mesh;
  CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
  ASSERT_TRUE(mesh.read(source)) << mesh.error;
  TerrainObj ground;
  ground.mesh = &mesh;
  ground.buildterraintriangles();
  ASSERT_EQ(ground.triangles.size(), 8u);
  for (TLogicTriangle* t : ground.triangles) {
    // A plane wound the other way would give -1 here.
    EXPECT_NEAR(t->worldnormal.y, 1, 1e-6);
    EXPECT_EQ(t->kind, 2u);
  }
}

TEST(MeshBuilder, ADescriptionBecomesMeshFilesThatTheGameReads) {
  fs::path root = fs::temp_directory_path() / ("mossvale_meshbuilder_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "meshes.build.xml") << "<meshes><box name=\"crate\" size=\"2 2 2\"/>"
                                              "<sphere name=\"lamp\" radius=\"1\"/>"
                                              "<logicplane name=\"ground\" length=\"4\" width=\"4\"/></meshes>";
  std::string errors;
  ASSERT_TRUE(databuilder::buildlevelmeshes((root / "meshes.build.xml").string(), (root / "level").string(), &errors))
      << errors;
  // Boxes and spheres go to meshes/ and logic planes to logicmeshes/, each file named after its
  // element.
  CStaticMesh crate;
  CDataProvider cratefile((root / "level/meshes/crate.mesh").string());
  ASSERT_TRUE(crate.readdata(cratefile)) << crate.error;
  EXPECT_EQ(crate.vertexformat, 0x112u);
  CStaticMesh lamp;
  CDataProvider lampfile((root / "level/meshes/lamp.mesh").string());
  EXPECT_TRUE(lamp.readdata(lampfile)) << lamp.error;
  TLogicMesh ground;
  CDataProvider groundfile((root / "level/logicmeshes/ground.lmesh").string());
  EXPECT_TRUE(ground.read(groundfile)) << ground.error;

  // An unknown shape or a shape without a name fails the step with a reason.
  std::ofstream(root / "bad.build.xml") << "<meshes><cone name=\"x\"/><box size=\"1 1 1\"/></meshes>";
  errors.clear();
  EXPECT_FALSE(databuilder::buildlevelmeshes((root / "bad.build.xml").string(), (root / "level").string(), &errors));
  EXPECT_NE(errors.find("cone"), std::string::npos) << errors;
  fs::remove_all(root);
}

TEST(TextureBuilder, PatternsBecomeDDSFilesWithTheirMipChains) {
  fs::path root = fs::temp_directory_path() / ("mossvale_texturebuilder_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  // 16 texels in 2 cells make each cell 8 texels wide, so texel 8 of the top row is the first one
  // of the second cell. At 4 bytes a texel it starts at byte 32.
  std::ofstream(root / "textures.build.xml")
      << "<textures><checker name=\"tiles\" size=\"16\" cells=\"2\" color1=\"255 0 0\" color2=\"0 0 255\"/></textures>";
  std::string errors;
  ASSERT_TRUE(databuilder::buildtextures((root / "textures.build.xml").string(), (root / "out").string(), &errors))
      << errors;
  ImageData image;
  std::string why;
  ASSERT_TRUE(loadimagefile((root / "out/tiles.dds").string(), &image, &why)) << why;
  EXPECT_EQ(image.levels.size(), 5u);  // 16, 8, 4, 2, 1
  const std::vector<uint8_t>& top = image.levels[0].bytes;
  // Blue, green, red, alpha: the first cell red, the next one blue.
  EXPECT_EQ(top[2], 255);
  EXPECT_EQ(top[0], 0);
  EXPECT_EQ(top[8 * 4 + 0], 255);
  EXPECT_EQ(top[8 * 4 + 2], 0);
  fs::remove_all(root);
}

}  // namespace

namespace {

TEST(DataBuilderCopy, DescriptionsForTheBuilderStepsAreNotCopiedIntoTheData) {
  fs::path root = fs::temp_directory_path() / ("mossvale_copy_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "content");
  std::ofstream(root / "content/meshes.build.xml") << "<meshes/>";
  std::ofstream(root / "content/scene.xml") << "<scene/>";
  ASSERT_TRUE(databuilder::copytree((root / "content").string(), (root / "data").string()));
  EXPECT_TRUE(fs::exists(root / "data/scene.xml"));
  EXPECT_FALSE(fs::exists(root / "data/meshes.build.xml"));
  fs::remove_all(root);
}

}  // namespace
