// Runs the whole program as a player would, driven by a play script.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct GameResult {
  int status = -1;
  std::string output;
};

GameResult rungame(const std::string& script) {
  std::string scriptPath = std::string(MOSSVALE_BINARY_DIR) + "/e2e_" + std::to_string(getpid()) + ".play";
  std::ofstream(scriptPath) << script;
  std::string command = "cd " MOSSVALE_BINARY_DIR " && MOSSVALE_NO_DIALOGS=1 MOSSVALE_AUTOPLAY=" + scriptPath +
                        " timeout 120 ./mossvale 2>&1";
  GameResult run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::remove(scriptPath.c_str());
  return run;
}

}  // namespace

TEST(GameRun, OpensItsWindowAndEndsWithStatusZeroWhenClosed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  GameResult run = rungame("10 describe\n300 close\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("window \"Mossvale\" client 1024x768"), std::string::npos) << run.output;
}
