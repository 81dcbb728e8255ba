/*
 * Steps one shared 32-bit state; unseeded, the first value is 41.
 */
#include "core/crand.h"

namespace {
uint32_t state = 1;
}

void csrand(uint32_t seed) { state = seed; }

int crand() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}
