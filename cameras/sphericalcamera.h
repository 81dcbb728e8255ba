// For walking around a sphere (id 8): hangs 14 units above the heroine along
// her own up vector, a little behind her, and turns with her. Takes no input.
#pragma once

#include "cameras/gamecamera.h"

class CameraSpherical : public GameCamera {
 public:
  void update(float dt) override;
};
