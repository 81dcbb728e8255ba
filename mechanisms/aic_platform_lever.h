// The pad that sinks once: 15.6 down its own up axis when told, carrying the
// switch that is kicked to start it.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_platform_lever : public aic_mechanism {
 public:
  explicit aic_platform_lever(float speed);
  void init() override;

  float speed;
  // Never reset: the pad goes down once.
  float travelled = 0;
  ControllableObject* lever = nullptr;
  TGameObj* arm = nullptr;
  TGameObj* handle = nullptr;

 protected:
  void bind() override;

 private:
  void down();
};
