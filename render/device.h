// The one graphics device of the program. Placeholder until the graphics
// issue builds the device and its drawing helpers.
#pragma once

#include "platform/direct3d9.h"

bool createdevice(HWND window);
void releasedevice();
LPDIRECT3DDEVICE9 getdevice();
