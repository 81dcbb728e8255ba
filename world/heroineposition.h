// Where the heroine stands, as the trigger boxes test it: the world's heroine,
// unless a test has set a source of its own.
#pragma once

#include <functional>

#include "platform/d3dx_math.h"

// False when there is no heroine.
bool getheroineposition(D3DXVECTOR3* position);
// Seam for tests: a source in place of the world's heroine; empty for hers.
void setheroinepositionsource(std::function<bool(D3DXVECTOR3*)> source);
