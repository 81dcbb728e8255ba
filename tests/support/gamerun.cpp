#include "tests/support/gamerun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A working folder whose data set links to build/data's, but for a
// configuration folder of its own with the given window file.
fs::path folderwithwindowfile(const std::string& windowfile) {
  const fs::path data = fs::path(MOSSVALE_BINARY_DIR) / "data";
  const fs::path folder = fs::path(MOSSVALE_BINARY_DIR) / ("e2e_run_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  for (const fs::directory_entry& entry : fs::directory_iterator(data))
    if (entry.path().filename() != "config") fs::create_symlink(entry.path(), folder / "data" / entry.path().filename());
  fs::copy(data / "config", folder / "data" / "config", fs::copy_options::recursive);
  std::ofstream(folder / "data" / "config" / "window.txt") << windowfile;
  return folder;
}

}  // namespace

GameResult rungame(const std::string& script, const GameRunOptions& options) {
  std::string scriptPath = std::string(MOSSVALE_BINARY_DIR) + "/e2e_" + std::to_string(getpid()) + ".play";
  std::ofstream(scriptPath) << script;
  // A display of its own, so that games run side by side by parallel tests
  // share no pointer and take no focus from each other.
  std::string display;
  if (std::system("command -v xvfb-run > /dev/null 2>&1") == 0)
    display = "xvfb-run --auto-servernum --server-num=" + std::to_string(100 + getpid() % 800) +
              " --server-args='-screen 0 " + options.screen + "' ";
  fs::path folder = MOSSVALE_BINARY_DIR;
  if (!options.windowfile.empty()) folder = folderwithwindowfile(options.windowfile);
  std::string command = "cd '" + folder.string() + "' && MOSSVALE_NO_DIALOGS=1 MOSSVALE_AUTOPLAY=" + scriptPath +
                        " " + display + "timeout 120 '" MOSSVALE_BINARY_DIR "/mossvale' 2>&1";
  GameResult run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::remove(scriptPath.c_str());
  if (!options.windowfile.empty()) fs::remove_all(folder);
  return run;
}
