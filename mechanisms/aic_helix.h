// A helix that turns either way, and with its lamp flag carries a lamp that it
// sets swinging at every state change.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_helix : public aic_mechanism {
 public:
  aic_helix(float rotationspeed, bool withlamp);
  void init() override;

  float rotationspeed;
  bool withlamp;
  ControllableObject* lamp = nullptr;

 protected:
  void bind() override;
  void enter(const std::string& state) override;

 private:
  void rotateleft() { rotate(rotationspeed * dt); }
  void rotateright() { rotate(-rotationspeed * dt); }
  void rotate(float angle);
};
