// The helix: turns in place with its collision body; a flagged helix turns
// its lamp by the same angle and sends it "moving" on every change.
#include "mechanisms/aic_helix.h"

#include "world/controllableobject.h"

aic_helix::aic_helix(float speed, bool flag) : rotationspeed(speed), withlamp(flag) {
  id = "helix";
  skipentryonce = true;
}

void aic_helix::init() {
  aicontroller::init();
  registerstate("stopped", &aic_helix::waitforcommand);
  registerstate("rotatingleft", &aic_helix::rotateleft);
  registerstate("rotatingright", &aic_helix::rotateright);
  changestate("stopped");
}

void aic_helix::bind() {
  if (withlamp) lamp = findcontrollable(named("-lamp"), {"moving"});
}

void aic_helix::enter(const std::string&) {
  if (withlamp) command(lamp, "moving");
}

void aic_helix::rotate(float angle) {
  turnwithbody(object(), angle);
  if (withlamp) turnwithbody(lamp, angle);
}
