// The clear colour of a pass from the world's colour values (fog, ambient).
// Each component is clamped to [0, 1] before it becomes a byte, so that a
// value above 1 clears to full brightness and not to its wrapped low byte.
#pragma once

#include "platform/d3dx_math.h"
#include "platform/direct3d9.h"

D3DCOLOR clearcolor(DWORD alpha, const D3DXVECTOR3& rgb);
