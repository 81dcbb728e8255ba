// The sample data set in the running game: every level loads without a report
// of a missing or malformed file, and playing the levels leaves every file of
// the data set as it was (the save game goes to the harness's own file).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/playtest.h"
#include "world/scenemanager.h"

namespace fs = std::filesystem;

namespace {

// Every file of the data set, as the data builder's record lists them, with
// its bytes; and every other file beside them in their folders. Folders that
// other tests make below data/ for fixtures of their own are not the data set's.
std::map<std::string, std::string> datasetfiles() {
  std::map<std::string, std::string> files;
  std::set<fs::path> folders;
  std::ifstream manifest("data/.manifest");
  std::string line;
  auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };
  while (std::getline(manifest, line)) {
    if (line.rfind("file ", 0) != 0) continue;
    const std::string path = "data/" + line.substr(5, line.rfind(' ') - 5);
    files[path] = read(path);
    folders.insert(fs::path(path).parent_path());
  }
  for (const fs::path& folder : folders)
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string path = entry.path().generic_string();
      if (entry.is_regular_file() && !files.count(path) && entry.path().filename() != ".manifest")
        files[path] = read(entry.path());
    }
  return files;
}

}  // namespace

TEST(DataSet, EveryLevelLoadsWithoutReportsAndLeavesTheDataAsItWas) {
  const std::map<std::string, std::string> before = datasetfiles();
  ASSERT_GT(before.size(), 100u) << "the data set's files, as the builder's record lists them";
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
  const std::map<std::string, std::string> after = datasetfiles();
  for (const auto& [path, bytes] : before) {
    // The save game is the one file a run may change; other tests that play
    // the real program write it meanwhile.
    if (path == "data/config/savegame.xml") continue;
    auto found = after.find(path);
    if (found == after.end()) {
      ADD_FAILURE() << path << " is gone";
      continue;
    }
    EXPECT_TRUE(found->second == bytes) << path << " changed";
  }
  for (const auto& [path, bytes] : after) EXPECT_TRUE(before.count(path)) << path << " is new";
}
