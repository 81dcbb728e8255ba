// The shuttle: a platform that goes 8.4 up its own up axis and back, with its
// gear, for as long as it is not told to stop.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_platformhands : public aic_mechanism {
 public:
  explicit aic_platformhands(float speed);
  void init() override;

  float speed;
  float travelled = 0;
  ControllableObject* gear = nullptr;

 protected:
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override { travelled = 0; }

 private:
  void up();
  void down();
};
