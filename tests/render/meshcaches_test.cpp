/*
 * Checks that the caches for drawn and for collision meshes read a named file from the current
 * level's folder, then hand out the same object until they are released. The fixture points the
 * engine at a test level and empties both shared caches before and after a test, so neither files
 * nor entries pass from one test to the next. A test writes its files first and then asks by bare
 * name, as the cache adds the folder and the extension.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/gsengine.h"
#include "render/meshmanager.h"
#include "tests/render/meshfixtures.h"
#include "tests/world/logicfixtures.h"
#include "render/logicmeshmanager.h"
#include "tests/support/testlevel.h"

namespace fs = std::filesystem;

namespace {

struct MeshCaches : ::testing::Test {
  int number = levelfortest();
  fs::path level = fs::path("data") / ("level" + std::to_string(number));
  void SetUp() override {
    fs::remove_all(level);
    GSEngine::getinstance().level = number;
    CMeshManager::getinstance().releaseall();
    CLogicMeshManager::getinstance().releaseall();
  }
  void TearDown() override {
    CMeshManager::getinstance().releaseall();
    CLogicMeshManager::getinstance().releaseall();
    fs::remove_all(level);
  }
  void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

TEST_F(MeshCaches, ALevelMeshIsReadOnceFromTheLevelsMeshFolder) {
  write(level / "meshes" / "door.mesh", meshfixtures::floor(1, 0).bytes());
  CMeshManager& cache = CMeshManager::getinstance();
  CStaticMesh* door = cache.getlevelmesh("door", D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->vertexcount(), 4u);
  // A second ask gives the same mesh, even once the file is gone; a weapon
  // mesh of the same name is the same entry.
  fs::remove(level / "meshes" / "door.mesh");
  EXPECT_EQ(cache.getlevelmesh("door", D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT), door);
  EXPECT_EQ(cache.getweaponmesh("door", D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT), door);
  EXPECT_EQ(cache.size(), 1u);
  cache.releaseall();
  EXPECT_EQ(cache.size(), 0u);
  // The file was removed above, so after the release the name can only give an empty mesh. The
  // four vertices seen before therefore came from the cache and not from a second read.
  EXPECT_EQ(cache.getlevelmesh("door", D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT)->vertexcount(), 0u);
}

TEST_F(MeshCaches, AMissingOrBrokenMeshStaysEmptyUnderItsName) {
  write(level / "meshes" / "broken.mesh", "garbage");
  CMeshManager& cache = CMeshManager::getinstance();
  for (const char* name : {"missing", "broken"}) {
    CStaticMesh* mesh = cache.getlevelmesh(name, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    ASSERT_NE(mesh, nullptr) << name;
    EXPECT_EQ(mesh->vertexcount(), 0u) << name;
    // A failed read takes an entry as well: asking again gives the same empty object, not null and
    // not a new one.
    EXPECT_EQ(cache.getlevelmesh(name, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT), mesh) << name;
  }
}

TEST_F(MeshCaches, CollisionMeshesComeFromTheLevelsLogicMeshFolder) {
  CLogicMeshWriter w;
  logicfixtures::addtriangle(w, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2);
  write(level / "logicmeshes" / "ground.lmesh", w.bytes());
  CLogicMeshManager& cache = CLogicMeshManager::getinstance();
  TLogicMesh* ground = cache.getlogicmesh("ground");
  EXPECT_EQ(ground->groups.size(), 1u);
  EXPECT_EQ(cache.getlogicmesh("ground"), ground);
  TLogicMesh* missing = cache.getlogicmesh("missing");
  EXPECT_TRUE(missing->indices.empty());
  // A caller tells a failed read from a good one by error, since the pointer is valid in both
  // cases.
  EXPECT_NE(missing->error, "");
  EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
