// A lamp that swings like a pendulum about a point above it, with its three
// disks and its spheres (an energy ball) along, to a limit drawn each frame.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_lamp : public aic_mechanism {
 public:
  aic_lamp();
  void init() override;

  TGameObj* disks[3] = {nullptr, nullptr, nullptr};
  ControllableObject* spheres = nullptr;
  int sign = 1;
  float swung = 0;
  float swingfactor = 1;

 protected:
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override;

 private:
  void swing();
};
