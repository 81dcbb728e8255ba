// The game's random generator: the classic 15-bit linear-congruential rand of
// the C runtime (values 0 to 32767), the same on every platform.
#pragma once

#include <cstdint>

constexpr int CRAND_MAX = 32767;

void csrand(uint32_t seed);
int crand();
