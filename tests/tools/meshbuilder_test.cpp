// The data builder's meshes: every procedural shape read back through the
// game's own readers is a closed surface of its size, wound outward (or inward
// for the sky), and a mesh description becomes files the game reads, or is
// rejected with the file and line of each fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "render/staticmesh.h"
#include "tests/tools/faultlines.h"
#include "tools/meshbuilder.h"
#include "tools/meshshapes.h"
#include "world/logicmesh.h"
#include "world/logicobj.h"

namespace fs = std::filesystem;

namespace {

// A written mesh as the game reads it.
struct TReadBack {
  explicit TReadBack(const CMeshWriter& w) : bytes(w.bytes()) {
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    ok = mesh.readdata(source);
  }
  D3DXVECTOR3 position(uint32_t v) const { return vec(v, 0); }
  D3DXVECTOR3 normal(uint32_t v) const { return vec(v, 12); }
  D3DXVECTOR3 vec(uint32_t v, size_t offset) const {
    float f[3];
    std::memcpy(f, &mesh.vertexdata[v * mesh.vertexsize() + offset], sizeof f);
    return D3DXVECTOR3(f[0], f[1], f[2]);
  }
  std::string bytes;
  CStaticMesh mesh;
  bool ok = false;
};

struct TShapeCase {
  const char* what;
  CMeshWriter mesh;
  D3DXVECTOR3 low, high;
  // The enclosed volume; negative for a surface seen from inside.
  double volume;
  double tolerance;
};

// The volume a closed surface encloses, from its triangles (positive when they
// are wound counter-clockwise seen from outside).
double signedvolume(const TReadBack& r) {
  double v = 0;
  for (uint32_t t = 0; t + 2 < r.mesh.indexcount(); t += 3) {
    D3DXVECTOR3 a = r.position(r.mesh.index(t)), b = r.position(r.mesh.index(t + 1)), c = r.position(r.mesh.index(t + 2));
    D3DXVECTOR3 bc;
    D3DXVec3Cross(&bc, &b, &c);
    v += D3DXVec3Dot(&a, &bc) / 6.0;
  }
  return v;
}

TEST(MeshShapes, EveryShapeReadsBackAsAClosedSurfaceOfItsSizeWoundOutward) {
  const float pi = 3.14159265f;
  const D3DXVECTOR3 c(1, 2, 3);
  const TShapeCase cases[] = {
      {"box", databuilder::boxmesh({2, 4, 6}, c, 1), c - D3DXVECTOR3(1, 2, 3), c + D3DXVECTOR3(1, 2, 3), 48, 1e-3},
      {"ramp", databuilder::rampmesh({2, 4, 6}, c, 1), c - D3DXVECTOR3(1, 2, 3), c + D3DXVECTOR3(1, 2, 3), 24, 1e-3},
      // A 32-sided prism holds 32 / 2 x sin(2 pi / 32) of the circle's area.
      {"cylinder", databuilder::cylindermesh(1, 3, 32, c, 1), c - D3DXVECTOR3(1, 1.5f, 1), c + D3DXVECTOR3(1, 1.5f, 1),
       16 * std::sin(2 * pi / 32) * 3, 1e-3},
      // Four columns of heights 1, 2, 3, 4 (of 4), each 1 deep and 2 wide.
      {"stairs", databuilder::stairsmesh({2, 4, 4}, 4, c, 1), c - D3DXVECTOR3(1, 2, 2), c + D3DXVECTOR3(1, 2, 2), 20, 1e-3},
      {"sphere", databuilder::spheremesh(2, 16, 24), {-2, -2, -2}, {2, 2, 2}, 4.0 / 3 * pi * 8, 2.5},
      {"sky", databuilder::spheremesh(2, 16, 24, true), {-2, -2, -2}, {2, 2, 2}, -4.0 / 3 * pi * 8, 2.5},
  };
  for (const TShapeCase& k : cases) {
    EXPECT_EQ(k.mesh.check(), "") << k.what;
    TReadBack r(k.mesh);
    ASSERT_TRUE(r.ok) << k.what << ": " << r.mesh.error;
    EXPECT_EQ(r.mesh.vertexformat, 0x112u) << k.what;
    D3DXVECTOR3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (uint32_t v = 0; v < r.mesh.vertexcount(); ++v) {
      D3DXVECTOR3 p = r.position(v);
      D3DXVec3Minimize(&low, &low, &p);
      D3DXVec3Maximize(&high, &high, &p);
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR((&low.x)[i], (&k.low.x)[i], 1e-4) << k.what << " axis " << i;
      EXPECT_NEAR((&high.x)[i], (&k.high.x)[i], 1e-4) << k.what << " axis " << i;
    }
    EXPECT_NEAR(signedvolume(r), k.volume, k.tolerance) << k.what;
    // Every triangle faces the way its vertex normals say.
    for (uint32_t t = 0; t + 2 < r.mesh.indexcount(); t += 3) {
      const uint32_t i0 = r.mesh.index(t), i1 = r.mesh.index(t + 1), i2 = r.mesh.index(t + 2);
      D3DXVECTOR3 e1 = r.position(i1) - r.position(i0), e2 = r.position(i2) - r.position(i0), face;
      D3DXVec3Cross(&face, &e1, &e2);
      D3DXVECTOR3 n = r.normal(i0) + r.normal(i1) + r.normal(i2);
      if (D3DXVec3Length(&face) > 1e-6f) EXPECT_GT(D3DXVec3Dot(&face, &n), 0) << k.what << " triangle " << t / 3;
    }
  }
}

// A written collision mesh as the game builds its terrain from it.
struct TGround {
  explicit TGround(const CLogicMeshWriter& w) : bytes(w.bytes()) {
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(mesh.read(source)) << mesh.error;
    ground.mesh = &mesh;
    ground.buildterraintriangles();
  }
  // The height at which a vertical segment through (x, z) meets it, or NaN.
  float heightat(float x, float z) {
    float found = std::nanf("");
    for (TLogicTriangle* t : ground.triangles) {
      EXPECT_GT(t->worldnormal.y, 0.5f) << "the ground faces up";
      if (t->intersectsegment({x, 50, z}, {x, -50, z})) found = t->hit.y;
    }
    return found;
  }
  std::string bytes;
  TLogicMesh mesh;
  TerrainObj ground;
};

TEST(MeshShapes, LogicPlanesAndRampsAreGroundWhereTheRenderShapesAre) {
  CLogicMeshWriter planewriter = databuilder::logicplane({0, 1, 0}, 10, 6, 3, 2);
  ASSERT_EQ(planewriter.groups.size(), 1u);
  EXPECT_EQ(planewriter.groups[0].count, 24u);
  TGround plane(planewriter);
  ASSERT_EQ(plane.ground.triangles.size(), 8u);
  EXPECT_EQ(plane.ground.triangles[0]->kind, 4u) << "kind value 3 is the power-up bit";
  EXPECT_NEAR(plane.heightat(4.9f, -2.9f), 1, 1e-5);
  EXPECT_TRUE(std::isnan(plane.heightat(5.1f, 0)));
  // The ramp's floor rises from 0 at its -z end to its height at its +z end.
  TGround ramp(databuilder::logicramp({4, 2, 6}, {7, 1, 11}, 1, 2));
  EXPECT_NEAR(ramp.heightat(7, 8.01f), 0, 0.01f);
  EXPECT_NEAR(ramp.heightat(6, 11), 1, 1e-4);
  EXPECT_NEAR(ramp.heightat(8.5f, 13.99f), 2, 0.01f);
}

class MeshDescription : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("mossvale_meshes_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  bool build(const std::string& xml, databuilder::COutputs* outputs, std::string* errors) {
    std::ofstream(root / "meshes.build.xml") << xml;
    databuilder::TLevelMeshes made;
    return databuilder::buildlevelmeshes((root / "meshes.build.xml").string(), "level9", outputs, &made, errors);
  }

  fs::path root;
};

TEST_F(MeshDescription, EveryShapeBecomesAFileThatTheGameReads) {
  databuilder::COutputs out;
  std::string errors;
  ASSERT_TRUE(build("<meshes>\n"
                    "  <box name=\"crate\" size=\"2 2 2\"/>\n"
                    "  <ramp name=\"slope\" size=\"4 2 8\" center=\"0 1 0\" uvscale=\"0.5\"/>\n"
                    "  <cylinder name=\"pillar\" radius=\"1\" height=\"6\" segments=\"8\"/>\n"
                    "  <sphere name=\"lamp\" radius=\"1\"/>\n"
                    "  <skysphere name=\"skysphere\" radius=\"300\"/>\n"
                    "  <stairs name=\"steps\" size=\"4 3 6\" steps=\"6\"/>\n"
                    "  <logicplane name=\"ground\" length=\"4\" width=\"4\" kind=\"2\"/>\n"
                    "  <logicramp name=\"slope\" size=\"4 2 8\"/>\n"
                    "</meshes>\n",
                    &out, &errors))
      << errors;
  for (const char* name : {"crate", "slope", "pillar", "lamp", "skysphere", "steps"}) {
    const std::string path = std::string("level9/meshes/") + name + ".mesh";
    ASSERT_TRUE(out.has(path)) << path;
    CStaticMesh mesh;
    const std::string& bytes = out.files[path].bytes;
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(mesh.readdata(source)) << name << ": " << mesh.error;
  }
  for (const char* name : {"ground", "slope"}) {
    const std::string path = std::string("level9/logicmeshes/") + name + ".lmesh";
    ASSERT_TRUE(out.has(path)) << path;
    TLogicMesh mesh;
    const std::string& bytes = out.files[path].bytes;
    CMemoryDataProvider source(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(mesh.read(source)) << name << ": " << mesh.error;
  }
  EXPECT_EQ(out.files.size(), 8u);
}

TEST_F(MeshDescription, ABrokenDescriptionIsRejectedWithItsFileAndLine) {
  struct Case {
    const char* element;  // on line 3 of the description
    const char* fault;
  };
  const Case cases[] = {
      {"<cone name=\"x\"/>", "unknown shape <cone>"},
      {"<box size=\"1 1 1\"/>", "<box> without a name"},
      {"<box name=\"b\" size=\"2 x 2\"/>", "is not three numbers"},
      {"<box name=\"b\" sise=\"2 2 2\"/>", "has no attribute \"sise\""},
      {"<box name=\"b\"/>", "without a size"},
      {"<box name=\"b\" size=\"2 -1 2\"/>", "must be positive"},
      {"<sphere name=\"s\" radius=\"-1\"/>", "radius=\"-1\" lies outside"},
      {"<cylinder name=\"c\" segments=\"two\"/>", "is not a whole number"},
      {"<box name=\"b\" size=\"1 1 1\" steps=\"3\"/>", "has no attribute \"steps\""},
      {"<logicplane name=\"g\" kind=\"40\"/>", "kind=\"40\" lies outside"},
      {"<box name=\"first\" size=\"1 1 1\"/>", "the mesh \"first\" is described twice"},
  };
  for (const Case& c : cases) {
    databuilder::COutputs out;
    std::string errors;
    EXPECT_FALSE(build(std::string("<meshes>\n  <box name=\"first\" size=\"1 1 1\"/>\n  ") + c.element + "\n</meshes>\n",
                       &out, &errors))
        << c.element;
    EXPECT_TRUE(faultat(errors, (root / "meshes.build.xml").string() + ":3: ", c.fault)) << c.element << "\n" << errors;
  }
  // Not even well-formed: the XML reader's own text names the line.
  databuilder::COutputs out;
  std::string errors;
  EXPECT_FALSE(build("<meshes>\n  <box name=\"b\" size=\"1 1 1\">\n</meshes>\n", &out, &errors));
  EXPECT_NE(errors.find("at line 3"), std::string::npos) << errors;
}

}  // namespace
