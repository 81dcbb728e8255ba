// The data builder's check of a lights file: a file that is already what the
// game writes back after merging the scene's lights passes, and any other is
// rejected at the first line the game would write differently.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "render/lightmanager.h"
#include "tests/tools/faultlines.h"
#include "tools/lightscheck.h"

namespace fs = std::filesystem;

namespace {

class LightsCheck : public ::testing::Test {
 protected:
  void SetUp() override { path = fs::temp_directory_path() / ("mossvale_lights_" + std::to_string(getpid()) + ".xml"); }
  void TearDown() override { fs::remove(path); }

  // The file as the game's own writer writes these lights.
  std::string written(const std::vector<std::pair<std::string, D3DXVECTOR3>>& lights) {
    TLightManager manager;
    for (const auto& [name, position] : lights) {
      TLight light;
      light.name = name;
      light.baseposition = position;
      light.minradius = 4;
      light.maxradius = 8;
      manager.lights.push_back(light);
    }
    return manager.filetext();
  }
  bool check(const std::string& text, std::string* errors) {
    std::ofstream(path, std::ios::binary) << text;
    return databuilder::checklights(path.string(), scene, errors);
  }

  fs::path path;
  std::vector<databuilder::TSceneLight> scene = {{"lamp", {0, 6, 0}}, {"torch", {1, 2, 3}}};
};

TEST_F(LightsCheck, AFileAsTheGameWritesItBackPasses) {
  std::string errors;
  EXPECT_TRUE(check(written({{"lamp", {0, 6, 0}}, {"torch", {1, 2, 3}}}), &errors)) << errors;
  EXPECT_EQ(databuilder::lightsafterload(path.string(), scene), written({{"lamp", {0, 6, 0}}, {"torch", {1, 2, 3}}}));
}

TEST_F(LightsCheck, AnyOtherIsRejectedAtTheFirstLineTheGameWritesDifferently) {
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* fault;
  };
  std::string linefeeds = written({{"lamp", {0, 6, 0}}, {"torch", {1, 2, 3}}});
  for (size_t at; (at = linefeeds.find("\r\n")) != std::string::npos;) linefeeds.erase(at, 1);
  const Case cases[] = {
      {"a light away from its scene position", written({{"lamp", {0, 6, 0}}, {"torch", {1, 2, 4}}}), 3,
       "the game writes this line as: \t<light name=\"torch\" position=\"1 2 3\""},
      {"a scene light missing", written({{"lamp", {0, 6, 0}}}), 3, "the game writes this line as: \t<light name=\"torch\""},
      {"lights out of name order", written({{"torch", {1, 2, 3}}, {"lamp", {0, 6, 0}}}), 2,
       "the game writes this line as: \t<light name=\"lamp\""},
      {"lines ending without a carriage return", linefeeds, 1, "carriage return"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_FALSE(check(c.text, &errors)) << c.what;
    EXPECT_TRUE(faultat(errors, path.string() + ":" + std::to_string(c.line) + ": ", c.fault)) << c.what << "\n" << errors;
  }
  // A minimum radius that the first frame of the level would lower.
  TLightManager manager;
  TLight light;
  light.name = "lamp";
  light.baseposition = D3DXVECTOR3(0, 6, 0);
  light.minradius = 10;
  light.maxradius = 11;
  manager.lights.push_back(light);
  scene = {{"lamp", {0, 6, 0}}};
  std::string errors;
  EXPECT_FALSE(check(manager.filetext(), &errors));
  EXPECT_NE(errors.find("min_radius above 0.89 of its max_radius"), std::string::npos) << errors;
}

}  // namespace
