// Where the heroine stands, as the trigger boxes test it.
// Placeholder for the world singleton's heroine, which the world issue builds:
// until then the position comes from a source set here (tests set their own),
// and with no source there is no heroine, so no box holds her.
#pragma once

#include <functional>

#include "platform/d3dx_math.h"

// False when there is no heroine.
bool getheroineposition(D3DXVECTOR3* position);
void setheroinepositionsource(std::function<bool(D3DXVECTOR3*)> source);
