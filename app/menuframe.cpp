/*
 * Opens and closes the frame around the menus' drawing and draws their cursor. Without a device
 * both ends do nothing, so BeginScene and EndScene stay paired.
 */
#include "app/menuframe.h"

#include "core/gameparams.h"
#include "app/statemanager.h"
#include "render/device.h"
#include "render/texturemanager.h"

namespace {

void beginframe(DWORD flags, D3DCOLOR color) {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  device->Clear(0, nullptr, flags, color, 1.0f, 0);
  device->BeginScene();
}

}  // namespace

void beginmenuframe() { beginframe(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFF0F0FF); }

// Unlike the other menu frame, this one leaves the depth buffer as it was.
void beginlevelmenuframe() { beginframe(D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFF000000); }

void endmenuframe() {
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

void drawmenucursor(const CStateManager& manager) {
  const float w = static_cast<float>(gameparams.width);
  const float h = static_cast<float>(gameparams.height);
  const float x = static_cast<float>(manager.cursor[0]);
  const float y = static_cast<float>(manager.cursor[1]);
  // Pixels become fractions of the screen: on a width of 1000, a cursor at x 100 spans 0.1 to
  // 0.15.
  drawscreenquad(CTextureManager::getinstance().gettexture("cursor"), true, x / w, y / h, (x + 50) / w,
                 (y + 50) / h);
}
