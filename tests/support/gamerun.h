// Runs the whole program in build/ as a player would, driven by a play script
// (see platform/testing/autoplay.h), on a virtual display of its own when
// xvfb-run is there, and gives back how it ended and what it printed.
#pragma once

#include <string>

struct GameResult {
  int status = -1;  // the exit status, -1 when it did not exit by itself
  std::string output;
};

struct GameRunOptions {
  // The virtual display's screen, as Xvfb takes it.
  std::string screen = "1280x1024x24";
  // When set, the run's own "window.txt": the program then runs in a folder
  // of its own whose data set is build/data's with this window file.
  std::string windowfile;
};

GameResult rungame(const std::string& script, const GameRunOptions& options = GameRunOptions());
