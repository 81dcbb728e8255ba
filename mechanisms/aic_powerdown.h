// A power-down: an invisible object shown by a vapour and a ring of rock
// particles, switched on and off by command.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_powerdown : public aic_mechanism {
 public:
  // index: the how-manyth power-down of the level, which names its systems.
  explicit aic_powerdown(int index);
  void init() override;

  int index;
  TParticleSystem* systems[2] = {nullptr, nullptr};

 protected:
  void enter(const std::string& state) override;
};
