// A power-up: an invisible object shown by three particle systems, with a
// burst when the heroine takes it; it stays and can be taken again.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_powerup : public aic_mechanism {
 public:
  // index: the how-manyth power-up of the level, which names its systems.
  explicit aic_powerup(int index);
  void init() override;

  int index;
  TParticleSystem* systems[4] = {nullptr, nullptr, nullptr, nullptr};

 protected:
  void enter(const std::string& state) override;

 private:
  void backtoidle() { changestate("idle"); }
};
