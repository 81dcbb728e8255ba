#include "tests/support/gamerun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

GameResult rungame(const std::string& script) {
  std::string scriptPath = std::string(MOSSVALE_BINARY_DIR) + "/e2e_" + std::to_string(getpid()) + ".play";
  std::ofstream(scriptPath) << script;
  // A display of its own, so that games run side by side by parallel tests
  // share no pointer and take no focus from each other.
  std::string display;
  if (std::system("command -v xvfb-run > /dev/null 2>&1") == 0)
    display = "xvfb-run --auto-servernum --server-num=" + std::to_string(100 + getpid() % 800) +
              " --server-args='-screen 0 1280x1024x24' ";
  std::string command = "cd " MOSSVALE_BINARY_DIR " && MOSSVALE_NO_DIALOGS=1 MOSSVALE_AUTOPLAY=" + scriptPath + " " +
                        display + "timeout 120 ./mossvale 2>&1";
  GameResult run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::remove(scriptPath.c_str());
  return run;
}
