#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/datafiles.h"

namespace fs = std::filesystem;

TEST(DataBuilder, RebuildKeepsWhatTheGameWroteAndRefreshesTheRest) {
  fs::path root = fs::temp_directory_path() / "mossvale_databuilder_test";
  fs::remove_all(root);
  auto write = [](const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  };
  auto read = [](const fs::path& p) {
    std::string text;
    databuilder::readfile(p.string(), &text);
    return text;
  };
  write(root / "content/config/window.txt", "new window");
  write(root / "content/config/savegame.xml", "fresh save");
  write(root / "content/level1/lights.xml", "authored lights");
  ASSERT_TRUE(databuilder::copytree((root / "content").string(), (root / "data").string()));
  EXPECT_EQ(read(root / "data/config/savegame.xml"), "fresh save");

  // The player saves and edits lights; the content changes; the next build runs.
  write(root / "data/config/savegame.xml", "player's save");
  write(root / "data/level1/lights.xml", "tuned lights");
  write(root / "content/config/window.txt", "newer window");
  ASSERT_TRUE(databuilder::copytree((root / "content").string(), (root / "data").string()));
  EXPECT_EQ(read(root / "data/config/savegame.xml"), "player's save");
  EXPECT_EQ(read(root / "data/level1/lights.xml"), "tuned lights");
  EXPECT_EQ(read(root / "data/config/window.txt"), "newer window");
  fs::remove_all(root);
}
