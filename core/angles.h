// Conversions between yaw/pitch angles and direction vectors in the game's
// convention (y up, yaw 0 looking along +z, positive yaw towards +x), angle
// wrapping and the angle between two vectors. Angles are radians.
#pragma once

#include "platform/d3dx_math.h"

// atan2(v.x, v.z).
float vectortoyaw(const D3DXVECTOR3& v);
// (sin a, 0, cos a).
D3DXVECTOR3 yawtovector(float a);
// Brings a into [-pi, pi] by whole turns of 6.2831855. An angle that is not
// finite gives 0; a huge one is first reduced by a remainder, so the result
// never takes more than a few hundred steps.
float wrapangle(float a);
// yaw = atan2(v.x, v.z); pitch = atan2(v.y, length of (v.x, v.z)).
void vectortoyawpitch(const D3DXVECTOR3& v, float& yaw, float& pitch);
// (sin yaw cos pitch, sin pitch, cos yaw cos pitch).
D3DXVECTOR3 yawpitchtovector(float yaw, float pitch);
// acos of the normalised dot product, clamped to [-1, 1] so rounding never
// gives NaN; 0 when either vector is zero.
float anglebetween(const D3DXVECTOR3& u, const D3DXVECTOR3& v);
