// The one graphics device of the program. Placeholder until the graphics
// issue builds the device and its drawing helpers.
#pragma once

#include "platform/d3dx_math.h"
#include "platform/direct3d9.h"

bool createdevice(HWND window);
void releasedevice();
LPDIRECT3DDEVICE9 getdevice();

// Linear easing toward a target, snapping within 0.005; true once there. The
// rate is per second of the world's frame time (for the float, only when asked).
bool approachfloat(float* current, float target, float rate, bool scalebyframetime);
bool approachvector(D3DXVECTOR3* current, float x, float y, float z, float rate);
