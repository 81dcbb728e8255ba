// Placeholder for the level's frame rendering and its resources, which the
// frame-rendering issue builds: until then a level's frame clears, makes the
// final pass's colour-corrected call with no image yet (which is what eases
// the screen's luminosity fade), draws the overlay of the script prints, and
// presents; the twelve render-target sets and the deferred renderer's targets
// are not made.
#include "app/gsengine.h"
#include "cameras/cameramanager.h"
#include "render/device.h"
#include "scripting/console.h"
#include "scripting/scriptprints.h"

// The frame's view is the current camera's.
void GSEngine::render() {
  if (GameCamera* camera = CameraManager::getinstance().getcurrentcamera())
    setcameratransforms(camera->view, camera->projection);
  LPDIRECT3DDEVICE9 device = getdevice();
  if (!device) return;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
  if (SUCCEEDED(device->BeginScene())) {
    drawcolorcorrectedfull(nullptr, "FXAATech");
    // Texts that scripts printed during the update, drawn once.
    CScriptPrints::getinstance().render();
    CConsole::getinstance().render();
    device->EndScene();
  }
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

void GSEngine::createrendertargets() {}
void GSEngine::createdeferredtargets() {}
void GSEngine::releaserendertargets() {}
