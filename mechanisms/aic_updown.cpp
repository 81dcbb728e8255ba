// The bobbing platform: whole steps of 1.5 per second by its placement only
// (moveandturn), turning round at 12 each way.
#include "mechanisms/aic_updown.h"

#include "world/controllableobject.h"

namespace {

constexpr float BOB_RATE = 1.5f;
constexpr float BOB_TRAVEL = 12;

}  // namespace

aic_updown::aic_updown() { id = "updown"; }

void aic_updown::init() {
  aicontroller::init();
  registerstate("up", &aic_updown::up);
  registerstate("down", &aic_updown::down);
  registerstate("idle", &aic_updown::waitforcommand);
  changestate("up");
  moved = 0;
}

void aic_updown::up() {
  const float step = BOB_RATE * dt;
  if (wholestep(moved, BOB_TRAVEL, step)) {
    movewithoutbody(object(), D3DXVECTOR3(0, step, 0));
    return;
  }
  moved = 0;
  changestate("down");
}

void aic_updown::down() {
  const float step = BOB_RATE * dt;
  if (wholestep(moved, BOB_TRAVEL, step)) {
    movewithoutbody(object(), D3DXVECTOR3(0, -step, 0));
    return;
  }
  moved = 0;
  changestate("up");
}
