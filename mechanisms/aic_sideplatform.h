// The turning platform: it turns in place from the level's start, and slides
// 5 towards -x when told "left".
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_sideplatform : public aic_mechanism {
 public:
  aic_sideplatform();
  void init() override;
  // The base change: no entry actions, and moved is kept.
  void changestate(std::string state) override { aicontroller::changestate(state); }

  // The angle turned in "right" and the distance slid in "left", one counter.
  float moved = 0;

 private:
  void right();
  void left();
};
