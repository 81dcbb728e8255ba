/*
 * Reports that no device can be made and hands out null, so presentblankframe returns before
 * drawing. It also holds the easing helpers, which move a value by a fixed step, scaled by the
 * world's frame time where asked.
 */
#include "render/device.h"

#include "world/gameworld.h"

// Placeholder: no device exists until the graphics issue.
bool createdevice(HWND) { return false; }
void releasedevice() {}
LPDIRECT3DDEVICE9 getdevice() { return nullptr; }

namespace {

bool approach(float* current, float target, float rate) {
  if (*current > target) {
    *current -= rate;
    if (target + 0.005f > *current) *current = target;
  } else if (*current < target) {
    *current += rate;
    if (*current > target - 0.005f) *current = target;
  }
  return *current == target;
}

}  // namespace

// Placeholder until the graphics issue's drawing helpers.
bool approachfloat(float* current, float target, float rate, bool scalebyframetime) {
  return approach(current, target, scalebyframetime ? rate * CGameWorld::getinstance().frametime : rate);
}

bool approachvector(D3DXVECTOR3* current, float x, float y, float z, float rate) {
  float r = rate * CGameWorld::getinstance().frametime;
  // Every axis steps before the results are combined; calls placed inside the && would stop at the
  // first axis still under way.
  bool ax = approach(&current->x, x, r);
  bool ay = approach(&current->y, y, r);
  bool az = approach(&current->z, z, r);
  return ax && ay && az;
}
