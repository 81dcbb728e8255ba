// The shuttle: whole steps to 8.4 each way, so each end is passed by less
// than one step; "idleup" and "idledown" stop it where it is.
#include "mechanisms/aic_platformhands.h"

#include "world/controllableobject.h"

namespace {

// The length of one leg of the shuttle.
constexpr float SHUTTLE_TRAVEL = 8.4f;

}  // namespace

aic_platformhands::aic_platformhands(float s) : speed(s) {
  id = "platformhands";
  skipentryonce = true;
}

void aic_platformhands::init() {
  aicontroller::init();
  registerstate("up", &aic_platformhands::up);
  registerstate("down", &aic_platformhands::down);
  registerstate("idleup", &aic_platformhands::waitforcommand);
  registerstate("idledown", &aic_platformhands::waitforcommand);
  changestate("idleup");
}

void aic_platformhands::bind() { gear = findcontrollable(named("-gear"), {"spinningleft", "spinningright", "stopped"}); }

void aic_platformhands::enter(const std::string& state) {
  if (state == "up") command(gear, "spinningright");
  if (state == "down") command(gear, "spinningleft");
  if (state == "idleup" || state == "idledown") command(gear, "stopped");
}

void aic_platformhands::up() {
  const float step = speed * dt;
  if (!wholestep(travelled, SHUTTLE_TRAVEL, step)) {
    changestate("down");
    return;
  }
  const D3DXVECTOR3 v = object()->up * step;
  movewithbody(object(), v);
  movewithbody(gear, v);
}

void aic_platformhands::down() {
  const float step = speed * dt;
  if (!wholestep(travelled, SHUTTLE_TRAVEL, step)) {
    changestate("up");
    return;
  }
  const D3DXVECTOR3 v = -object()->up * step;
  movewithbody(object(), v);
  movewithbody(gear, v);
}
