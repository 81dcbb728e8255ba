// The vapour jet: it blows for 3.2 s and rests for 3.5 s for ever, hurting
// only while its collision body is in the physics world; its jet particle
// systems show from 0.6 s before the body returns until 0.3 s before it goes.
#pragma once

#include <cstdint>

#include "mechanisms/aic_mechanism.h"

class aic_vapor : public aic_mechanism {
 public:
  aic_vapor();
  void init() override;
  // The base change: the phase start is kept, so a second "active" ends when the first would.
  void changestate(std::string state) override { aicontroller::changestate(state); }
  // The jets, then the cycle starts.
  void takeresources(const TControllerResources& resources) override;

  uint32_t phasestart = 0;
  TParticleSystem* jets[3] = {nullptr, nullptr, nullptr};

 private:
  void active();
  void inactive();
};
