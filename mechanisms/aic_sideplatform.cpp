// The turning platform: "right" turns it by 0.5 radians per second for ever
// and counts the angle in moved, which no state change resets, so a "left"
// after ten seconds of turning ends at once; "left" slides it in whole steps.
#include "mechanisms/aic_sideplatform.h"

#include "world/controllableobject.h"

namespace {

constexpr float TURN_RATE = 0.5f;
constexpr float SLIDE_RATE = 1.5f;
constexpr float SLIDE_TRAVEL = 5;

}  // namespace

aic_sideplatform::aic_sideplatform() { id = "sideplatform"; }

void aic_sideplatform::init() {
  aicontroller::init();
  registerstate("right", &aic_sideplatform::right);
  registerstate("left", &aic_sideplatform::left);
  registerstate("idle", &aic_sideplatform::waitforcommand);
  changestate("right");
  moved = 0;
}

void aic_sideplatform::right() {
  turnwithbody(object(), TURN_RATE * dt);
  moved += TURN_RATE * dt;
}

void aic_sideplatform::left() {
  const float step = SLIDE_RATE * dt;
  if (wholestep(moved, SLIDE_TRAVEL, step)) {
    movewithbody(object(), D3DXVECTOR3(-step, 0, 0));
    return;
  }
  moved = 0;
  changestate("idle");
}
