// Holds the pose it was given (id 12): the camera change hands it the old
// camera's view and the heroine's death places it; it never moves by itself.
#pragma once

#include "cameras/gamecamera.h"

class CameraDead : public GameCamera {
 public:
  void update(float) override { setlookat(eye, target, D3DXVECTOR3(0, 1, 0)); }
};
