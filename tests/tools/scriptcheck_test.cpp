// The data builder's check of a level's scripts: a script that does not
// compile is named with its line, and so is the scene line of every function
// the scene makes the game call that no script defines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/scriptcheck.h"

namespace fs = std::filesystem;

namespace {

TEST(ScriptCheck, FunctionsInCommentsOrTablesDoNotCount) {
  EXPECT_EQ(databuilder::definedfunctions("function OnEnterVolgate()\n  return 0\nend\n"
                                          "-- function OnExitVolgate()\n"
                                          "function helpers.kick() end\n"
                                          "local function private() end\n"
                                          "  function  spaced ( ) end\n"),
            (std::set<std::string>{"OnEnterVolgate", "private", "spaced"}));
}

TEST(ScriptCheck, BrokenScriptsAndMissingFunctionsAreNamedWithTheirLines) {
  const fs::path root = fs::temp_directory_path() / ("mossvale_scripts_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "shared");
  fs::create_directories(root / "level");
  std::ofstream(root / "shared/commands.lua") << "function command(name, state)\n  return 0\nend\n";
  std::ofstream(root / "level/level.lua") << "function OnEnterVolgate()\n  return 0\nend\n";
  const std::vector<std::string> folders = {(root / "shared").string(), (root / "level").string()};
  std::string errors;
  EXPECT_TRUE(databuilder::checkscripts(folders, "scene.xml", {{"OnEnterVolgate", 4}, {"command", 0}}, &errors)) << errors;

  EXPECT_FALSE(databuilder::checkscripts(folders, "scene.xml", {{"OnExitVolgate", 4}}, &errors));
  EXPECT_NE(errors.find("scene.xml:4: the level's scripts define no function OnExitVolgate"), std::string::npos) << errors;

  // A function that two scripts define is kept from whichever the game runs last.
  errors.clear();
  std::ofstream(root / "level/again.lua") << "function command()\n  return 1\nend\n";
  EXPECT_FALSE(databuilder::checkscripts(folders, "scene.xml", {}, &errors));
  EXPECT_NE(errors.find("defines command as " + (root / "shared/commands.lua").string() + " does"), std::string::npos)
      << errors;
  fs::remove(root / "level/again.lua");

  errors.clear();
  std::ofstream(root / "level/broken.lua") << "function a()\n  return 0\nend end\n";
  EXPECT_FALSE(databuilder::checkscripts(folders, "scene.xml", {}, &errors));
  EXPECT_NE(errors.find((root / "level/broken.lua").string() + ":3:"), std::string::npos) << errors;

  errors.clear();
  EXPECT_FALSE(databuilder::checkscripts({(root / "none").string()}, "scene.xml", {}, &errors));
  EXPECT_NE(errors.find("no \"*.lua\" script"), std::string::npos) << errors;
  fs::remove_all(root);
}

}  // namespace
