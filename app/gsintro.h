// Placeholder for the intro slide show, which the screens issue builds: a named screen that
// is entered and left by the game flow and draws a blank frame.
#pragma once

#include "app/gamestate.h"
#include "render/frame.h"

class GSIntro : public GameState {
 public:
  void update(float) override {}
  void render() override { presentblankframe(); }
  void enter() override {}
  void exit() override {}
};
