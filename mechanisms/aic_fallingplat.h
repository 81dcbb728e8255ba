// The falling platform: it wobbles for ten seconds from the level's start,
// then falls about 10 along its front axis, turning, and stays there.
#pragma once

#include <cstdint>

#include "mechanisms/aic_mechanism.h"

class aic_fallingplat : public aic_mechanism {
 public:
  aic_fallingplat();
  void init() override;
  // Every change swings forward and restarts the counter; "wobble" also
  // draws a direction and an amplitude and starts its ten seconds.
  void changestate(std::string state) override;
  // The unit vector along three drawn values; none for three zeros, so that
  // swing stands still instead of moving by a vector of no numbers.
  static D3DXVECTOR3 wobbledirection(float r1, float r2, float r3);

  int sign = 1;
  // The wobble's offset in "wobble", the fallen distance in "fall".
  float moved = 0;
  float amplitude = 0;
  D3DXVECTOR3 direction{0, 0, 0};
  uint32_t wobblestart = 0;

 private:
  void wobble();
  void fall();
  // A new wobble direction and amplitude from the generator.
  void drawwobble();
};
