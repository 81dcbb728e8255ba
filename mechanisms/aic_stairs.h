// The stairs in a wall: on command the two fences slide out, then the body
// with the fences while three steps slide out by different lengths, four
// particle systems showing while they move; retracting runs it all back.
#pragma once

#include "mechanisms/aic_mechanism.h"

class aic_stairs : public aic_mechanism {
 public:
  aic_stairs();
  void init() override;
  void takeresources(const TControllerResources& resources) override;

  float moved = 0;
  float stepmoved[3] = {0, 0, 0};
  TGameObj* steps[3] = {nullptr, nullptr, nullptr};
  TGameObj* fence1 = nullptr;
  TGameObj* fence2 = nullptr;
  TParticleSystem* systems[4] = {nullptr, nullptr, nullptr, nullptr};

 protected:
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override;

 private:
  void idle();
  void deployfence() { fences(-1, "deploy"); }
  void deploy() { body(-1, "idle"); }
  void retractfence() { fences(1, "idle"); }
  void retract() { body(1, "retractfence"); }
  // The fences alone along way x up, then next.
  void fences(float way, const char* next);
  // Body, fences and steps along way x up, then next once none moves.
  void body(float way, const char* next);
  // fence1 moved by v and fence2 placed where fence1 is.
  void movefences(const D3DXVECTOR3& v);
};
