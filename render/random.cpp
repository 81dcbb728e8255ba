#include "render/random.h"

#include "core/crand.h"

namespace {

// Placeholder for wrapangle of the math helpers (app/), which the
// configuration issue builds: the same wrap into [-pi, pi].
float wrapangleplaceholder(float a) {
  while (a > 3.1415927f) a -= 6.2831855f;
  while (a < -3.1415927f) a += 6.2831855f;
  return a;
}

}  // namespace

float random01() { return static_cast<float>(crand()) * 3.0518509e-05f; }

D3DXVECTOR3 randomvector() {
  D3DXVECTOR3 v;
  v.z = random01() - 0.5f;
  v.y = random01() - 0.5f;
  v.x = random01() - 0.5f;
  return v;
}

D3DXVECTOR3 randomvectorxz(bool flat) {
  if (!flat) return randomvector();
  D3DXVECTOR3 v;
  v.z = random01() - 0.5f;
  v.y = 0;
  v.x = random01() - 0.5f;
  return v;
}

float randomangle() { return wrapangleplaceholder(static_cast<float>(crand()) * 0.010986663f); }
