// Linear easing with the snap of the game's approach helpers: a value that
// comes within 0.005 of its target lands on it. The step is given (rate times
// the frame time), so the callers that have their frame time use it directly.
// Placeholder until the graphics issue's approachfloat and approachvector land.
#pragma once

#include "platform/d3dx_math.h"

// True when the value equals the target afterwards.
bool easefloat(float& value, float target, float step);
bool easevector(D3DXVECTOR3& value, const D3DXVECTOR3& target, float step);
