#include "render/device.h"

// Placeholder: no device exists until the graphics issue.
bool createdevice(HWND) { return false; }
void releasedevice() {}
LPDIRECT3DDEVICE9 getdevice() { return nullptr; }
