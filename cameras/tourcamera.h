// The free-flying developer camera (id 3): turned by the mouse and flown with
// the W, A, S and D keys, read straight from the keyboard.
#pragma once

#include "cameras/gamecamera.h"

class CameraTour : public GameCamera {
 public:
  void update(float dt) override;
};
