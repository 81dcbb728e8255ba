// The whole sample data set made from a copy of content/: every step passes,
// a second build makes nothing, and a broken description fails only its own
// step with its file and line while the data made before stays as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/tools/faultlines.h"
#include "tools/databuild.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> filesbelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), folder).generic_string()] = bytes.str();
  }
  return files;
}

std::string readtext(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text with a line put in before its line number `before` (from 1).
std::string withline(const std::string& text, int before, const std::string& line) {
  size_t at = 0;
  for (int i = 1; i < before; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at) + line + "\n" + text.substr(at);
}

TEST(DataSetBuild, ABrokenDescriptionFailsItsOwnStepAtItsLineAndTheDataStaysAsItWas) {
  const fs::path root = fs::temp_directory_path() / ("mossvale_dataset_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(fs::path(MOSSVALE_SOURCE_DIR) / "content", root / "content", fs::copy_options::recursive);
  databuilder::TBuildOptions options;
  options.content = (root / "content").string();
  options.data = (root / "data").string();
  options.glslang = MOSSVALE_GLSLANG;
  databuilder::TBuildReport first;
  ASSERT_TRUE(databuilder::builddata(options, &first)) << first.errors;
  EXPECT_EQ(first.made.size(), databuilder::datasetsteps(options).size());
  for (int level = 1; level <= 6; ++level)
    for (const char* file : {"scene.xml", "lights.xml", "scripts/commands.lua", "meshes/skysphere.mesh"})
      EXPECT_TRUE(fs::exists(root / "data" / ("level" + std::to_string(level)) / file)) << level << " " << file;
  databuilder::TBuildReport second;
  ASSERT_TRUE(databuilder::builddata(options, &second)) << second.errors;
  EXPECT_TRUE(second.made.empty());
  const std::map<std::string, std::string> made = filesbelow(root / "data");

  // A scene element the loader does not read, on line 4 of level 3's scene.
  const fs::path scene = root / "content/level3/scene.xml";
  const std::string goodscene = readtext(scene);
  std::ofstream(scene, std::ios::binary) << withline(goodscene, 4, "  <objet name=\"x\"/>");
  // Level 2's meshes cut off in the middle of an element.
  const fs::path meshes = root / "content/level2/meshes.build.xml";
  const std::string goodmeshes = readtext(meshes);
  std::ofstream(meshes, std::ios::binary) << goodmeshes.substr(0, goodmeshes.size() / 2);
  databuilder::TBuildReport broken;
  EXPECT_FALSE(databuilder::builddata(options, &broken));
  EXPECT_EQ(broken.failed, (std::vector<std::string>{"level2", "level3"}));
  EXPECT_TRUE(broken.made.empty());
  EXPECT_TRUE(faultat(broken.errors, scene.string() + ":4: ", "the scene loader does not read <objet>")) << broken.errors;
  EXPECT_TRUE(faultat(broken.errors, meshes.string() + ": ", "XML Parser error")) << broken.errors;
  EXPECT_NE(broken.errors.find(" at line "), std::string::npos) << broken.errors;
  EXPECT_EQ(filesbelow(root / "data"), made) << "no file of the failed steps is written, whole or in part";

  // Mended as it was, the data already holds what it makes: nothing runs again.
  std::ofstream(scene, std::ios::binary) << goodscene;
  std::ofstream(meshes, std::ios::binary) << goodmeshes;
  databuilder::TBuildReport mended;
  ASSERT_TRUE(databuilder::builddata(options, &mended)) << mended.errors;
  EXPECT_TRUE(mended.made.empty());
  EXPECT_TRUE(mended.failed.empty());
  EXPECT_EQ(filesbelow(root / "data"), made);
  fs::remove_all(root);
}

}  // namespace
