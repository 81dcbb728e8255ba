// Placeholder for the trigger boxes, which the scripting issue builds: a named
// box with its switches, reset and switched on at level start; it tests no
// position yet.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx_math.h"

class LogicBox {
 public:
  bool isactive() const { return active; }
  // Level start: active, stay reports on, counted as holding the heroine.
  void reset() {
    active = true;
    onstay = true;
    lastinside = true;
    id = -1;
  }
  void on() { active = true; }

  bool active = false;
  bool onstay = false;
  bool lastinside = false;
  std::string name;
  int32_t id = 0;
  D3DXVECTOR3 center;
  D3DXVECTOR3 maxes;
  D3DXVECTOR3 mines;
};
