#include "render/device.h"
#include "render/frame.h"

// Placeholder frame of the screens that draw nothing yet: clears the back
// buffer and its depth and presents, as every frame does.
void presentblankframe() {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
  if (SUCCEEDED(device->BeginScene())) device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}
