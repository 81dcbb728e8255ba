// The puzzle flower that sinks or rises 8.35 units in one second while its
// branch bends 40 degrees about the stalk beside it.
#pragma once

#include "mechanisms/aic_mechanism.h"
#include "platform/d3dx_math.h"

class aic_puzzleflower : public aic_mechanism {
 public:
  aic_puzzleflower();
  void init() override;
  void takeresources(const TControllerResources& resources) override;

  float turned = 0;
  float turnrate = 0.6981317f;
  float moved = 0;
  float travel = 8.35f;
  TGameObj* leaves = nullptr;
  TGameObj* two = nullptr;
  TGameObj* twoleaves = nullptr;
  TGameObj* branch = nullptr;
  TGameObj* branchleaves = nullptr;
  TParticleSystem* system = nullptr;

 protected:
  void bind() override;
  void resetcounters() override { turned = moved = 0; }

 private:
  void switchdown() { shift(-1, "idledown"); }
  void switchup() { shift(1, "idleup"); }
  // One frame of a shift along the flower's up axis (sign +1 up, -1 down).
  void shift(int sign, const char* idle);
  void step(const D3DXVECTOR3& v, float angle);
};
