// Placeholder for the heroine's controller, which the heroine-controller issue
// builds: the states that the world and the in-level state ask about, and the
// buried power gauges that the contact rules set.
#pragma once

#include "world/aicontroller.h"

class aic_player : public aicontroller {
 public:
  // Registers the placeholder states; the agent's init then enters "idle".
  void init() override;

  float powerupbonus = 0;
  float powerupamount = 7.0f;
  float powerdownpenalty = 0;
  float powerdownamount = 0.875f;
  float buriedspeed = 3.5f;
  float buriedbasespeed = 3.5f;

 private:
  // Placeholder handler of every state: the heroine stands.
  void stand() {}
};
