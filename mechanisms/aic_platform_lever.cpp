// The sinking pad: whole steps while it has gone no further than 15.6; its
// switch "Switch" + its name, with the switch's arm and handle, goes along.
#include "mechanisms/aic_platform_lever.h"

#include "world/controllableobject.h"

namespace {

// How far the pad sinks.
constexpr float SINK_TRAVEL = 15.6f;

}  // namespace

aic_platform_lever::aic_platform_lever(float s) : speed(s) {
  id = "platform_lever";
  skipentryonce = true;
}

void aic_platform_lever::init() {
  aicontroller::init();
  registerstate("idleup", &aic_platform_lever::waitforcommand);
  registerstate("down", &aic_platform_lever::down);
  registerstate("idledown", &aic_platform_lever::waitforcommand);
  changestate("idleup");
}

void aic_platform_lever::bind() {
  const std::string switchname = "Switch" + named("");
  lever = findcontrollable(switchname, {});
  arm = findsceneobject(switchname + "-lever");
  handle = findsceneobject(switchname + "-handle");
}

void aic_platform_lever::down() {
  if (travelled > SINK_TRAVEL) {
    changestate("idledown");
    return;
  }
  const float step = speed * dt;
  const D3DXVECTOR3 v = -object()->up * step;
  movewithbody(object(), v);
  movewithbody(lever, v);
  movewithbody(arm, v);
  movewithbody(handle, v);
  travelled += step;
}
