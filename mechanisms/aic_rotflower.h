// The flower that tilts 30 degrees to one side or the other about its pivot,
// its stem, petals and leaves along, under an on-rails camera shot that it
// gives back to the player 1.5 s after the tilt.
#pragma once

#include <cstdint>

#include "mechanisms/aic_mechanism.h"
#include "platform/d3dx_math.h"

class aic_rotflower : public aic_mechanism {
 public:
  aic_rotflower();
  void init() override;
  void takeresources(const TControllerResources& resources) override;

  float turned = 0;
  uint32_t switchstart = 0;
  uint32_t preidlestart = 0;
  TGameObj* stem = nullptr;
  TGameObj* petals = nullptr;
  TGameObj* leaves[3] = {nullptr, nullptr, nullptr};
  TParticleSystem* system = nullptr;

 protected:
  void bind() override;
  void enter(const std::string& state) override;
  void resetcounters() override { turned = 0; }

 private:
  void switchleft() { tilt(1); }
  void switchright() { tilt(-1); }
  void preidleleft() { settle("idleleft"); }
  void preidleright() { settle("idleright"); }
  // One frame of a tilt; side +1 is the left, -1 the right.
  void tilt(int side);
  void settle(const char* idle);
  // The stem, petals and leaves about the line through point along axis.
  void rotateparts(float angle, const D3DXVECTOR3& point, const D3DXVECTOR3& axis);
  // The particle system follows the flower's move since before.
  void carrysystem(const D3DXVECTOR3& before);
};
