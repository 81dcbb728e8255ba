// A gear that spins either way or stands: the sub-object that doors, lifts,
// platforms and switches command while they move.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_gear : public aic_mechanism {
 public:
  explicit aic_gear(float rotationspeed);
  void init() override;
  // The base change: a gear has no entry actions.
  void changestate(std::string state) override { aicontroller::changestate(state); }

  float rotationspeed;

 private:
  void spinleft();
  void spinright();
};
