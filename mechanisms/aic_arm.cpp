// The arms: "start" alternates out and back on the axis it draws (a toggle per
// axis); each swing takes whole steps until its limit, then starts again.
#include "mechanisms/aic_arm.h"

#include "core/crand.h"
#include "world/controllableobject.h"

namespace {

// Rates (radians per second) and limits (radians) of "movea", "backa",
// "moveb" and "backb".
const TArmSwing ARM1_SWINGS[4] = {{0.05f, 0.5235988f}, {0.05f, 0.5235988f}, {0.05f, 0.43633232f}, {0.08f, 0.43633232f}};
const TArmSwing ARM2_SWINGS[4] = {{0.05f, 0.34906587f}, {0.05f, 0.34906587f}, {0.1f, 0.87266463f}, {0.1f, 0.87266463f}};

}  // namespace

aic_arm::aic_arm(const char* label, const TArmSwing (&table)[4]) : swings(table) {
  id = label;
  skipentryonce = true;
}

aic_arm1::aic_arm1() : aic_arm("room6-arm1", ARM1_SWINGS) {}
aic_arm2::aic_arm2() : aic_arm("room6-arm2", ARM2_SWINGS) {}

void aic_arm::init() {
  aicontroller::init();
  registerstate("stopped", &aic_arm::waitforcommand);
  registerstate("start", &aic_arm::start);
  registerstate("movea", &aic_arm::movea);
  registerstate("backa", &aic_arm::backa);
  registerstate("moveb", &aic_arm::moveb);
  registerstate("backb", &aic_arm::backb);
  changestate("stopped");
  choice = 0;
  togglea = toggleb = false;
}

void aic_arm::bind() {
  hand = findsceneobject(named("-hand"));
  sphere = findsceneobject(named("-sphere"));
}

void aic_arm::enter(const std::string& state) {
  if (state == "start") choice = crand() % 2;
}

void aic_arm::start() {
  if (choice == 0) {
    const bool back = togglea;
    togglea = !togglea;
    changestate(back ? "backa" : "movea");
  } else {
    const bool back = toggleb;
    toggleb = !toggleb;
    changestate(back ? "backb" : "moveb");
  }
}

void aic_arm::swingabout(int swing, bool frontaxis, int sign) {
  const float step = swings[swing].rate * dt;
  if (swung >= swings[swing].limit) {
    changestate("start");
    return;
  }
  ControllableObject* arm = object();
  const float angle = static_cast<float>(sign) * step;
  if (!frontaxis) turnwithoutbody(arm, angle);
  const D3DXVECTOR3 axis = frontaxis ? arm->front : arm->up;
  if (hand) hand->rotatearound(angle, arm->position, axis);
  if (sphere) sphere->rotatearound(angle, arm->position, axis);
  swung += step;
}
