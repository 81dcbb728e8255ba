// Linear easing of fades, fog, lights and the HUD: the value moves by the
// rate toward the target and lands on it once it is within 0.005.
#pragma once

#include "platform/d3dx_math.h"

// With the scale flag the rate is per second of the world's frame time.
// True when the value equals the target.
bool approachfloat(float* current, float target, float rate, bool scaled);
// Each component in turn, the rate always per second of the world's frame time.
bool approachvector(D3DXVECTOR3* current, float x, float y, float z, float rate);
