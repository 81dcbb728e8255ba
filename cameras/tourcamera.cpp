/*
 * Adds mouse movement to the current angles, moves the eye by the held keys and aims the view
 * along the new direction.
 */
#include "cameras/tourcamera.h"

#include "core/angles.h"
#include "core/debugprint.h"
#include "cameras/cameramanager.h"

namespace {

constexpr float turnrate = 0.068f;
constexpr float unitspersecond = 10;
constexpr float quarterturn = 1.5707964f;
// Straight up or down would make the view degenerate.
constexpr float steepest = 1.569051f;

}  // namespace

void CameraTour::update(float dt) {
  CameraManager& manager = CameraManager::getinstance();
  const float step = unitspersecond * dt;
  const float newyaw = yaw - manager.mousedx() * dt * turnrate;
  float newpitch = pitch - manager.mousedy() * dt * turnrate;
  if (newpitch < -quarterturn) newpitch = -steepest;
  if (newpitch > quarterturn) newpitch = steepest;
  const D3DXVECTOR3 D = yawpitchtovector(newyaw, newpitch);

  D3DXVECTOR3 at = eye;
  // left comes from the previous setlookat and is level, so the A and D keys keep the height,
  // while W and S move along the view direction and can climb or sink.
  if (iskeydown('A')) at += left * step;
  if (iskeydown('D')) at -= left * step;
  if (iskeydown('W')) at += D * step;
  if (iskeydown('S')) at -= D * step;
  setlookat(at, at + D, D3DXVECTOR3(0, 1, 0));
}
