/*
 * Moves values toward a target in fixed steps; the vector form eases its components independently,
 * so they can arrive on different calls.
 */
#include "render/approach.h"

#include "render/worldframetime.h"

namespace {

constexpr float snap = 0.005f;

void approach(float* c, float t, float r) {
  if (*c > t) {
    *c -= r;
    // This also catches overshoot: from 1 toward 0 with a step of 1.5, -0.5 is below 0.005 and
    // becomes 0.
    if (t + snap > *c) *c = t;
  } else if (*c < t) {
    *c += r;
    if (*c > t - snap) *c = t;
  }
}

}  // namespace

bool approachfloat(float* current, float target, float rate, bool scaled) {
  approach(current, target, scaled ? rate * worldframetime() : rate);
  return *current == target;
}

bool approachvector(D3DXVECTOR3* current, float x, float y, float z, float rate) {
  float r = rate * worldframetime();
  approach(&current->x, x, r);
  approach(&current->y, y, r);
  approach(&current->z, z, r);
  return current->x == x && current->y == y && current->z == z;
}
