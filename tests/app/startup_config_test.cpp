// The whole program takes its window size from "window.txt".
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/filereplace.h"
#include "tests/support/datacopy.h"

namespace fs = std::filesystem;

namespace {

// Runs the program in a working folder of its own, with a copy of the data set
// whose window file the test writes, and a play script that describes the
// window and closes it.
std::string runwithwindowfile(const fs::path& folder, const std::string& windowfile) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  EXPECT_TRUE(copydataset(fs::path(MOSSVALE_BINARY_DIR) / "data", folder / "data"));
  std::ofstream(folder / "data/config/window.txt") << windowfile;
  std::ofstream(folder / "run.play") << "10 describe\n60 close\n";
  std::string command = "cd '" + folder.string() + "' && MOSSVALE_NO_DIALOGS=1 MOSSVALE_AUTOPLAY=run.play timeout 120 '" +
                        MOSSVALE_BINARY_DIR + "/mossvale' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

}  // namespace

// The copy leaves out the temporary file of a replacement that another test is
// making in the data set at that moment, and the tests' own level folders.
TEST(StartupConfiguration, TheDataSetCopyLeavesOutWhatOtherTestsWriteMeanwhile) {
  static fs::path from, to;
  from = fs::absolute("datacopy_from_" + std::to_string(getpid()));
  to = fs::absolute("datacopy_to_" + std::to_string(getpid()));
  fs::remove_all(from);
  fs::remove_all(to);
  fs::create_directories(from / "level1");
  fs::create_directories(from / "level4711");
  std::ofstream(from / "level1" / "lights.xml") << "<lights/>";
  std::ofstream(from / "level4711" / "scene.xml") << "<scene/>";
  static bool copied;
  replacefilebeforerename = [](const std::string&) {
    copied = copydataset(from, to);
    return true;
  };
  EXPECT_TRUE(replacefile((from / "level1" / "lights.xml").string(), "<lights></lights>"));
  replacefilebeforerename = nullptr;
  EXPECT_TRUE(copied);
  EXPECT_TRUE(fs::exists(to / "level1" / "lights.xml"));
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(to)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u) << "only the level's lights file";
  EXPECT_FALSE(fs::exists(to / "level4711"));
  fs::remove_all(from);
  fs::remove_all(to);
}

TEST(StartupConfiguration, WindowTakesTheSizeOfWindowTxt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  fs::path folder = fs::absolute("startup_config_test_" + std::to_string(getpid()));
  std::string output = runwithwindowfile(
      folder, "<window>\n\t<resolution width=\"800\" height=\"600\" />\n\t<fullscreen enabled=\"false\" />\n"
              "\t<autores enabled=\"false\" />\n</window>\n");
  EXPECT_NE(output.find("window \"Mossvale\" client 800x600"), std::string::npos) << output;
  fs::remove_all(folder);
}
