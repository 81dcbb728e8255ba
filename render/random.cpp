/*
 * Scales draws of one generator to floats, so each call moves the sequence that later callers get.
 */
#include "render/random.h"

#include "core/angles.h"
#include "core/crand.h"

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
  // y takes no draw here, so later draws differ from those after randomvector().
  v.z = random01() - 0.5f;
  v.y = 0;
  v.x = random01() - 0.5f;
  return v;
}

float randomangle() { return wrapangle(static_cast<float>(crand()) * 0.010986663f); }
