#include "render/device.h"
#include "render/frame.h"

// The frame of a screen that has nothing it can draw (no effect or no camera
// yet): clears the back buffer and its depth and presents, as every frame does,
// so that the window never shows what was left in it.
void presentblankframe() {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
  if (SUCCEEDED(device->BeginScene())) device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}
