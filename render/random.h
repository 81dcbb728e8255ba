// Random values on the game's 15-bit generator (core/crand.h).
#pragma once

#include "platform/d3dx_math.h"

// A generator value times 1 / 32767: 0 to 1.
float random01();
// Each component random01() - 0.5, drawn for z first, then y, then x.
D3DXVECTOR3 randomvector();
// With the flat flag y is 0 and only z, then x are drawn; else randomvector().
D3DXVECTOR3 randomvectorxz(bool flat);
// A generator value times 360 / 32767, brought into [-pi, pi] by the angle wrap.
float randomangle();
