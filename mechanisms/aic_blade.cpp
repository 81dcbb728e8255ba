// The blade: bound to its path at the first command, which it sets running
// back and forth for ever and steps onto its first knot. Each frame it heads
// for the path's current knot at the path's speed; once the knot is within
// that same step it waits there (counted from its last moving frame) and then
// takes the next one.
#include "mechanisms/aic_blade.h"

#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/tracker.h"

namespace {

// The path's passes: back and forth for ever.
constexpr int32_t ENDLESS = -1;
// What the path gives when it has ended.
const D3DXVECTOR3 PATH_END(-1, -1, -1);

}  // namespace

aic_blade::aic_blade(float mov, float rot, const std::string& name) : movespeed(mov), turnspeed(rot), pathname(name) {
  id = "blade";
  skipentryonce = true;
}

void aic_blade::init() {
  aicontroller::init();
  registerstate("stop", &aic_blade::waitforcommand);
  registerstate("start", &aic_blade::follow);
  registerstate("nextwpt", &aic_blade::nextwaypoint);
  changestate("stop");
}

void aic_blade::bind() {
  auto& trackers = CScriptManager::getinstance().trackers;
  auto found = trackers.find(pathname);
  path = found == trackers.end() ? nullptr : found->second;
  if (!path) {
    reportmissing(pathname);
    return;
  }
  path->setpasses(ENDLESS);
  path->nextknot();
  // Defined whichever command comes first: the knot being headed for, and a
  // wait that starts now.
  waypoint = path->getcurrentknot();
  wait = path->getcurrentwait();
  lastmovetime = now();
}

void aic_blade::enter(const std::string& state) {
  if (state == "nextwpt" && path) {
    wait = path->getcurrentwait();
    lastmovetime = now();
  }
}

void aic_blade::nextwaypoint() {
  if (path) waypoint = path->nextknot();
  changestate("start");
}

void aic_blade::follow() {
  if (!path) return;
  ControllableObject* blade = object();
  const float turn = turnspeed * dt;
  const D3DXVECTOR3 d = path->getcurrentknot() - blade->position;
  // The step that moves the blade is the one that tells whether it has
  // arrived, so a path faster than the blade still reaches each knot.
  float step = movespeed * dt;
  const float pathspeed = path->getcurrentspeed();
  if (pathspeed > -1) step = dt * pathspeed;
  if (step > D3DXVec3Length(&d)) {
    if (static_cast<float>(since(lastmovetime)) >= wait) {
      waypoint = path->nextknot();
      wait = path->getcurrentwait();
      lastmovetime = now();
      if (waypoint == PATH_END) changestate("stop");
    }
    return;
  }
  if (waypoint == PATH_END) return;
  D3DXVECTOR3 direction;
  D3DXVec3Normalize(&direction, &d);
  blade->setlocation(blade->position + direction * step, turn);
  lastmovetime = now();
}
