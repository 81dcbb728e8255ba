// The side view (id 10, and its buried variant, id 11): the heroine watched
// from a heading and elevation that scripts set, with as much freedom around
// them as the scripts allow the mouse.
#pragma once

#include "cameras/gamecamera.h"

class CameraLateral : public GameCamera {
 public:
  void update(float dt) override;

  float distance = 10;
  // Degrees.
  float baseyaw = 0;
  float yawfreedom = 0;
  float basepitch = 0;
  float pitchfreedom = 0;
  // With interpolate set the camera looks 70 % of the way from the heroine to this point.
  D3DXVECTOR3 interptarget;
  bool interpolate = false;
};
