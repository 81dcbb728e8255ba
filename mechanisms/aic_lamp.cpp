// The swinging lamp: steps of dt x factor x 0.1 about the line 3 units above
// it along its right axis, until |steps| summed reach a limit of 5 to 9
// degrees drawn anew each frame; then it swings back. The factor falls as it
// swings, faster for the wider limits, and may reverse a swing early.
#include "mechanisms/aic_lamp.h"

#include <cmath>

#include "core/crand.h"
#include "world/controllableobject.h"

namespace {

// The pivot's height above the lamp, in units.
constexpr float PIVOT_HEIGHT = 3.0f;
// The swing's rate per unit of factor, in radians per second.
constexpr float SWING_RATE = 0.1f;
// The limit: 5 degrees plus a draw of 0 to 4.
constexpr int LIMIT_BASE_DEGREES = 5;
constexpr int LIMIT_DRAWS = 5;
constexpr float RADIANS_PER_DEGREE = 0.017453292f;
// How fast the factor falls per second, below and from 7.5 degrees of limit.
constexpr float NARROW_LIMIT_DEGREES = 7.5f;
constexpr float NARROW_DECAY = 0.9f;
constexpr float WIDE_DECAY = 1.4f;

}  // namespace

aic_lamp::aic_lamp() {
  id = "lamp";
  skipentryonce = true;
}

void aic_lamp::init() {
  aicontroller::init();
  registerstate("stopped", &aic_lamp::waitforcommand);
  registerstate("moving", &aic_lamp::swing);
  changestate("stopped");
  sign = 1;
}

void aic_lamp::bind() {
  disks[0] = findsceneobject(named("-disk00"));
  disks[1] = findsceneobject(named("-disk01"));
  disks[2] = findsceneobject(named("-disk02"));
  spheres = findcontrollable(named("-spheres"), {"stopped", "startmoving"});
}

void aic_lamp::enter(const std::string& state) {
  if (state == "stopped") command(spheres, "stopped");
  if (state == "moving") command(spheres, "startmoving");
}

void aic_lamp::resetcounters() {
  swung = 0;
  swingfactor = 1;
}

void aic_lamp::swing() {
  ControllableObject* lamp = object();
  const float step = dt * swingfactor * SWING_RATE * static_cast<float>(sign);
  const float limitdegrees = static_cast<float>(LIMIT_BASE_DEGREES + crand() % LIMIT_DRAWS);
  if (swung >= limitdegrees * RADIANS_PER_DEGREE) {
    swung = 0;
    sign = -sign;
    swingfactor = 1;
    return;
  }
  const D3DXVECTOR3 pivot = lamp->position + lamp->up * PIVOT_HEIGHT;
  const D3DXVECTOR3 axis = lamp->right;
  lamp->CEntidad3D::rotatearound(step, pivot, axis);
  for (TGameObj* disk : disks)
    if (disk) disk->rotatearound(step, pivot, axis);
  if (spheres) spheres->rotatearound(step, pivot, axis);
  for (const char* suffix : {"-spheres-sphere00", "-spheres-sphere01"})
    if (TGameObj* sphere = peeksceneobject(named(suffix))) sphere->rotatearound(step, pivot, axis);
  swung += std::fabs(step);
  swingfactor -= dt * (limitdegrees < NARROW_LIMIT_DEGREES ? NARROW_DECAY : WIDE_DECAY);
}
