// An axis-aligned trigger box of a level. Each frame that it is active the
// script manager asks it whether the heroine entered it, left it or stayed
// in it, and calls the level's Lua function for that event.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx_math.h"

// The events update reports; the script manager's callfunction takes the same codes.
enum TTriggerEvent : int32_t {
  TRIGGER_LEFT = 0,
  TRIGGER_ENTERED = 1,
  TRIGGER_STAYED = 3,
  TRIGGER_NOTHING = -1,
};

class LogicBox {
 public:
  bool isactive() const { return active; }
  // The heroine lies in the half-open box [mines, maxes).
  bool isinside() const;
  // The point lies in the half-open box; a NaN coordinate is outside.
  bool contains(const D3DXVECTOR3& point) const;
  // Tests the heroine once and reports the change since the last test.
  int32_t update();
  // Level start: active, stay reports on, and counted as holding the heroine,
  // so the first update reports "left" for every box she starts outside.
  void reset();

  // Script methods; each reports one green console line.
  void on();
  void off();
  void onstayon();
  void onstayoff();
  D3DXVECTOR3 getcenter() const;

  bool active = false;
  bool onstay = false;
  bool lastinside = false;
  std::string name;
  std::string action;
  int32_t level = 0;
  int32_t id = 0;
  D3DXVECTOR3 center;
  D3DXVECTOR3 maxes;
  D3DXVECTOR3 mines;
};
