// The teleport marker: while "prepared" it creeps along the world's x axis as
// long as the left Shift key is held.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_teleport : public aic_mechanism {
 public:
  aic_teleport();
  void init() override;
  // The base change: the marker has no entry actions.
  void changestate(std::string state) override { aicontroller::changestate(state); }

 private:
  void prepared();
};
