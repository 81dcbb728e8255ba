/*
 * Turns the heroine's position into enter, leave and stay events by comparing each test with the
 * one remembered in lastinside. update polls isinside, which asks getheroineposition and then
 * contains. update does not test active itself, so that is left to its caller.
 */
#include "world/logicbox.h"

#include "core/numbertext.h"
#include "scripting/console.h"
#include "world/heroineposition.h"

namespace {

void reportok(const std::string& text) { CConsole::getinstance().print("<OK> " + text, 0, 255, 0); }

// For low 0 and high 10, 0 is inside and 10 is not, so boxes sharing a face never both hold a
// point.
bool between(float low, float value, float high) { return low <= value && value < high; }

}  // namespace

bool LogicBox::contains(const D3DXVECTOR3& p) const {
  return between(mines.x, p.x, maxes.x) && between(mines.y, p.y, maxes.y) && between(mines.z, p.z, maxes.z);
}

bool LogicBox::isinside() const {
  D3DXVECTOR3 position;
  return getheroineposition(&position) && contains(position);
}

int32_t LogicBox::update() {
  bool inside = isinside();
  if (inside && !lastinside) {
    lastinside = true;
    return TRIGGER_ENTERED;
  }
  if (!inside && lastinside) {
    lastinside = false;
    return TRIGGER_LEFT;
  }
  int32_t result = onstay && inside && lastinside ? TRIGGER_STAYED : TRIGGER_NOTHING;
  lastinside = inside;
  return result;
}

void LogicBox::reset() {
  active = true;
  onstay = true;
  lastinside = true;
  id = -1;
}

void LogicBox::on() {
  active = true;
  reportok("Trigger box '" + name + "' is now active");
}

void LogicBox::off() {
  active = false;
  // on does not restore this flag, so after off and on a box reports no stays until onstayon or
  // reset.
  onstay = false;
  reportok("Trigger box '" + name + "' is now inactive");
}

void LogicBox::onstayon() {
  onstay = true;
  reportok("OnStay checking for trigger box '" + name + "' is now active");
}

void LogicBox::onstayoff() {
  onstay = false;
  reportok("OnStay checking for trigger box '" + name + "' is now inactive");
}

D3DXVECTOR3 LogicBox::getcenter() const {
  reportok("This trigger center is (" + ftos(center.x) + ", " + ftos(center.y) + ", " + ftos(center.z) + ")");
  return center;
}
