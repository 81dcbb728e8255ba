// The gear: turns in place by its rotation speed, its collision body left
// where it is, in "spinningleft" (positive) and "spinningright" (negative).
#include "mechanisms/aic_gear.h"

#include "world/controllableobject.h"

aic_gear::aic_gear(float speed) : rotationspeed(speed) { id = "gear"; }

void aic_gear::init() {
  aicontroller::init();
  registerstate("stopped", &aic_gear::waitforcommand);
  registerstate("spinningleft", &aic_gear::spinleft);
  registerstate("spinningright", &aic_gear::spinright);
  changestate("stopped");
}

void aic_gear::spinleft() { turnwithoutbody(object(), rotationspeed * dt); }

void aic_gear::spinright() { turnwithoutbody(object(), -rotationspeed * dt); }
