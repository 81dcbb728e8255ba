// The altar that lights up, spins its two gears and shakes the camera when
// made "active", and goes dark again when made "inactive".
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_altar1 : public aic_mechanism {
 public:
  aic_altar1();
  void init() override;
  void takeresources(const TControllerResources& resources) override;

  ControllableObject* gear0 = nullptr;
  ControllableObject* gear1 = nullptr;
  TParticleSystem* systems[2] = {nullptr, nullptr};

 protected:
  void bind() override;
  void enter(const std::string& state) override;

 private:
  void altaroff();
};
