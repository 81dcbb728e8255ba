/*
 * Steps a float or a vector toward a target by a given amount and reports arrival, keeping no
 * state.
 */
#include "render/easing.h"

bool easefloat(float& value, float target, float step) {
  if (value > target) {
    value -= step;
    // Catches overshoot too: 1.0 toward 0.9 by 0.3 gives 0.7, which becomes 0.9.
    if (target + 0.005f > value) value = target;
  } else if (value < target) {
    value += step;
    if (value > target - 0.005f) value = target;
  }
  return value == target;
}

bool easevector(D3DXVECTOR3& value, const D3DXVECTOR3& target, float step) {
  bool x = easefloat(value.x, target.x, step);
  bool y = easefloat(value.y, target.y, step);
  bool z = easefloat(value.z, target.z, step);
  return x && y && z;
}
