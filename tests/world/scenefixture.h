// A temporary game folder, entered as the working directory, with one level
// whose scene file, meshes, collision meshes and lights file a test writes;
// the scene, the script manager, the lights and the world's level records are
// emptied before and after.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/gsengine.h"
#include "render/lightmanager.h"
#include "render/particlemanager.h"
#include "scripting/scriptmanager.h"
#include "tests/render/meshfixtures.h"
#include "tests/support/clearscene.h"
#include "tests/world/logicfixtures.h"
#include "world/gameworld.h"
#include "world/scenegrid.h"
#include "world/scenemanager.h"
#include "world/spawnpoint.h"

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr int level = 5;

  void SetUp() override {
    char pattern[] = "/tmp/mossvale_scene_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    std::filesystem::create_directories(folder());
    GSEngine::getinstance().level = level;
    reset();
  }
  void TearDown() override {
    reset();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
  }
  static void reset() { clearscene(); }

  static CSceneManager& scene() { return CSceneManager::getinstance(); }
  static std::filesystem::path folder() { return "data/level" + std::to_string(level); }
  static void write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static void writemesh(const std::string& name, const CMeshWriter& mesh) {
    write(folder() / "meshes" / (name + ".mesh"), mesh.bytes());
  }
  static void writelogicmesh(const std::string& name, const CLogicMeshWriter& mesh) {
    write(folder() / "logicmeshes" / (name + ".lmesh"), mesh.bytes());
  }
  // Writes the scene file with the elements inside "scene" and loads it.
  static void loadscene(const std::string& elements, const std::string& sceneattributes = "") {
    write(folder() / "scene.xml", "<scene " + sceneattributes + ">\n" + elements + "\n</scene>\n");
    scene().load();
  }
  static TGameObj* object(const std::string& name) {
    auto it = scene().objects.find(name);
    return it == scene().objects.end() ? nullptr : it->second;
  }

  std::filesystem::path root, previous;
};
