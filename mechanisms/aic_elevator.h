// The lift: 15 units up or down its own up axis on command, carrying its four
// gears and its four lift particle systems, the last step clipped.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_elevator : public aic_mechanism {
 public:
  explicit aic_elevator(float speed);
  void init() override;
  void takeresources(const TControllerResources& resources) override;

  float speed;
  float travelled = 0;
  ControllableObject* gears[4] = {nullptr, nullptr, nullptr, nullptr};
  TParticleSystem* systems[4] = {nullptr, nullptr, nullptr, nullptr};

 protected:
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override { travelled = 0; }

 private:
  void up();
  void down();
  // Moves by the up axis times sign, ending in rest.
  void travel(float sign, const char* rest);
};
