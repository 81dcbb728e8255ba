// Runs the whole program in build/ as a player would, driven by a play script
// (see platform/testing/autoplay.h), on a virtual display of its own when
// xvfb-run is there, and gives back how it ended and what it printed.
#pragma once

#include <string>

struct GameResult {
  int status = -1;  // the exit status, -1 when it did not exit by itself
  std::string output;
};

GameResult rungame(const std::string& script);
