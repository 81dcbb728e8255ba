// The lava: whole steps of 0.5 per second by its placement only, turning by
// 0.03 radians per second; its body is taken out of the physics world at
// init and in "up", only while it is in the world, so that nothing removes it twice.
#include "mechanisms/aic_lava.h"

#include "world/controllableobject.h"
#include "world/gameworld.h"

namespace {

constexpr float LAVA_RATE = 0.5f;
constexpr float LAVA_TRAVEL = 1;
constexpr float LAVA_TURN_RATE = 0.03f;

}  // namespace

aic_lava::aic_lava() { id = "lava"; }

void aic_lava::init() {
  aicontroller::init();
  registerstate("up", &aic_lava::up);
  registerstate("down", &aic_lava::down);
  registerstate("idle", &aic_lava::waitforcommand);
  removebody();
  changestate("up");
  moved = 0;
}

void aic_lava::removebody() { CGameWorld::getinstance().removefromphysics(object()->getbody()); }

void aic_lava::bob(float sign) {
  const float step = LAVA_RATE * dt;
  TGameObj* o = object();
  o->moveandturn(o->position + D3DXVECTOR3(0, sign * step, 0), LAVA_TURN_RATE * dt);
}

void aic_lava::up() {
  removebody();
  if (wholestep(moved, LAVA_TRAVEL, LAVA_RATE * dt)) {
    bob(1);
    return;
  }
  moved = 0;
  changestate("down");
}

void aic_lava::down() {
  if (wholestep(moved, LAVA_TRAVEL, LAVA_RATE * dt)) {
    bob(-1);
    return;
  }
  moved = 0;
  changestate("up");
}
