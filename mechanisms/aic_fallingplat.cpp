// The falling platform: swings by its placement only (moveandturn), its
// collision body left where the level put it, at 6 units per second along a
// direction of three rand() values; a new direction after each swing back.
#include "mechanisms/aic_fallingplat.h"

#include <cmath>
#include <cstdlib>

#include "world/controllableobject.h"

namespace {

constexpr float SWING_RATE = 6;
constexpr uint32_t WOBBLE_MS = 10000;
constexpr float FALL_RATE = 20;
constexpr float FALL_TURN_RATE = 0.7f;
constexpr float FALL_DISTANCE = 10;
// The amplitude: a base and a share drawn from the generator.
constexpr float AMPLITUDE_BASE = 0.1f;
constexpr float AMPLITUDE_SPREAD = 0.2f;

}  // namespace

aic_fallingplat::aic_fallingplat() { id = "fallingplat"; }

void aic_fallingplat::init() {
  aicontroller::init();
  registerstate("idle", &aic_fallingplat::waitforcommand);
  registerstate("wobble", &aic_fallingplat::wobble);
  registerstate("fall", &aic_fallingplat::fall);
  changestate("wobble");
}

D3DXVECTOR3 aic_fallingplat::wobbledirection(float r1, float r2, float r3) {
  const D3DXVECTOR3 drawn(r1, r2, r3);
  const float length = D3DXVec3Length(&drawn);
  return length > 0 ? drawn / length : D3DXVECTOR3(0, 0, 0);
}

void aic_fallingplat::drawwobble() {
  const float r1 = static_cast<float>(rand());
  const float r2 = static_cast<float>(rand());
  const float r3 = static_cast<float>(rand());
  direction = wobbledirection(r1, r2, r3);
  amplitude = AMPLITUDE_BASE + static_cast<float>(std::fmod(static_cast<double>(rand()),
                                                            static_cast<double>(AMPLITUDE_SPREAD)));
}

void aic_fallingplat::changestate(std::string state) {
  if (state == "wobble") {
    drawwobble();
    wobblestart = now();
  }
  sign = 1;
  moved = 0;
  aicontroller::changestate(state);
}

void aic_fallingplat::wobble() {
  if (since(wobblestart) >= WOBBLE_MS) {
    changestate("fall");
    return;
  }
  const float step = SWING_RATE * dt;
  if (!(amplitude < moved)) {
    movewithoutbody(object(), direction * (step * sign));
    moved += step;
  } else if (sign == 1) {
    moved = 0;
    sign = -1;
  } else {
    drawwobble();
    sign = 1;
    moved = 0;
  }
}

void aic_fallingplat::fall() {
  if (moved > FALL_DISTANCE) return;
  TGameObj* o = object();
  o->moveandturn(o->position + o->front * (FALL_RATE * dt), FALL_TURN_RATE * dt);
  moved += FALL_RATE * dt;
}
