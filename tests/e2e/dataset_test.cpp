// The sample data set in the running game: every level loads without a report
// of a missing or malformed file, and playing the levels leaves every file of
// the data folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/playtest.h"
#include "world/scenemanager.h"

namespace fs = std::filesystem;

namespace {

// Every file below the data folder with its bytes.
std::map<std::string, std::string> datafiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator("data")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().generic_string()] = bytes.str();
  }
  return files;
}

}  // namespace

TEST(DataSet, EveryLevelLoadsWithoutReportsAndLeavesTheDataAsItWas) {
  const std::map<std::string, std::string> before = datafiles();
  ASSERT_FALSE(before.empty());
  PlayTest play;
  for (int level = 1; level <= 6; ++level) {
    testing::internal::CaptureStderr();
    const bool entered = play.enterlevel(level);
    play.run(30);
    const std::vector<std::string> scenereports = CSceneManager::getinstance().reports;
    const bool left = play.leavetomenus();
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(entered) << level;
    ASSERT_TRUE(left) << level;
    EXPECT_EQ(output, "") << "level " << level;
    EXPECT_TRUE(scenereports.empty()) << "level " << level << ": " << scenereports.front();
  }
  const std::map<std::string, std::string> after = datafiles();
  for (const auto& [path, bytes] : before) {
    auto found = after.find(path);
    if (found == after.end()) {
      ADD_FAILURE() << path << " is gone";
      continue;
    }
    EXPECT_TRUE(found->second == bytes) << path << " changed";
  }
  for (const auto& [path, bytes] : after) EXPECT_TRUE(before.count(path)) << path << " is new";
}
