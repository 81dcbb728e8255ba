// The bobbing platform: 12 up and 12 down along the world's y axis for ever,
// from the first frame of the level; its collision body stays where it was placed.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_updown : public aic_mechanism {
 public:
  aic_updown();
  void init() override;
  // The base change: no entry actions, and moved is kept.
  void changestate(std::string state) override { aicontroller::changestate(state); }

  float moved = 0;

 private:
  void up();
  void down();
};
