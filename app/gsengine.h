// Placeholder for the in-level screen "engine", which the world issue builds.
// It already holds the level index that the switch rules and the loading
// screen read and write.
#pragma once

#include "app/gamestate.h"

class GSEngine : public GameState {
 public:
  static GSEngine& getinstance();
  void update(float) override {}
  void render() override;
  void enter() override { finished = false; }
  void exit() override { finished = false; }

  bool finished = false;
  // -1 menus, 0 intro, 1 to 6 the levels, 7 the ending.
  int level = 0;
};
