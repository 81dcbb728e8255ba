// The lava's surface: it bobs one unit up and down along the world's y axis
// for ever, turning slowly, and has no collision body in the physics world.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_lava : public aic_mechanism {
 public:
  aic_lava();
  void init() override;
  // The base change: no entry actions, and moved is kept.
  void changestate(std::string state) override { aicontroller::changestate(state); }

  float moved = 0;

 private:
  void up();
  void down();
  // Takes the collision body out of the physics world if it is in it.
  void removebody();
  void bob(float sign);
};
