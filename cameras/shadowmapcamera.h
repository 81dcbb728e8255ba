// The light's view for the shadow pass (id 7): above the heroine along her up
// vector, looking down at her. Updated every frame whichever camera is current.
#pragma once

#include "cameras/gamecamera.h"

class CameraShadowmap : public GameCamera {
 public:
  void update(float dt) override;
};
