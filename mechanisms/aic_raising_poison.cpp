// The rising poison: whole steps to 140; entering "idlebottom" (also at init)
// counts the rise from 0 again without moving it, and a "raise" at the top
// goes back to "idletop" at once.
#include "mechanisms/aic_raising_poison.h"

#include "world/controllableobject.h"

namespace {

// How high the poison rises.
constexpr float RISE_HEIGHT = 140;

}  // namespace

aic_raising_poison::aic_raising_poison(float s) : speed(s) { id = "raising_poison"; }

void aic_raising_poison::init() {
  aicontroller::init();
  registerstate("idlebottom", &aic_raising_poison::waitforcommand);
  registerstate("raise", &aic_raising_poison::raise);
  registerstate("idletop", &aic_raising_poison::waitforcommand);
  changestate("idlebottom");
}

void aic_raising_poison::enter(const std::string& state) {
  if (state == "idlebottom") risen = 0;
}

void aic_raising_poison::raise() {
  const float step = speed * dt;
  if (wholestep(risen, RISE_HEIGHT, step))
    movewithbody(object(), object()->up * step);
  else
    changestate("idletop");
}
