/*
 * Turns mouse movement into a limited heading and elevation, places a wanted eye behind the look
 * point along that direction, and eases the real eye toward it.
 */
#include "cameras/lateralcamera.h"

#include "core/angles.h"
#include "cameras/cameramanager.h"
#include "cameras/camerasubject.h"

namespace {

constexpr float turnrate = 0.068f;
constexpr float degrees = 0.017453292f;

// Lower limit first, then upper, so limits that cross (a negative freedom)
// still give one definite angle.
float limited(float angle, float low, float high) {
  if (angle < low) angle = low;
  if (angle > high) angle = high;
  return angle;
}

}  // namespace

void CameraLateral::update(float dt) {
  CameraManager& manager = CameraManager::getinstance();
  const D3DXVECTOR3 P = manager.heroine().getentity().position;

  // With baseyaw 90 and yawfreedom 20 the new heading is held to 70 to 110 degrees; a freedom of 0
  // pins it to baseyaw.
  const float newyaw = limited(yaw - manager.mousedx() * dt * turnrate, (baseyaw - yawfreedom) * degrees,
                               (baseyaw + yawfreedom) * degrees);
  const float newpitch = limited(pitch - manager.mousedy() * dt * turnrate, (basepitch - pitchfreedom) * degrees,
                                 (basepitch + pitchfreedom) * degrees);
  const D3DXVECTOR3 D = yawpitchtovector(wrapangle(newyaw), newpitch);
  const D3DXVECTOR3 L = interpolate ? interptarget * 0.7f + P * 0.3f : P;
  const D3DXVECTOR3 W = L - D * distance;
  // Each update closes 60 % of the gap: 10 units off becomes 4, then 1.6.
  setlookat(eye * 0.4f + W * 0.6f, L, D3DXVECTOR3(0, 1, 0));
}
