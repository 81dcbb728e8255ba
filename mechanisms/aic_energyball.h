// An energy ball that spins with two spheres orbiting it, either way by the
// sign of its rotation speed.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_energyball : public aic_mechanism {
 public:
  explicit aic_energyball(float rotationspeed);
  void init() override;

  float rotationspeed;
  TGameObj* sphere00 = nullptr;
  TGameObj* sphere01 = nullptr;

 protected:
  void bind() override;

 private:
  void startmoving();
  void rotateleft();
  void rotateright();
};
