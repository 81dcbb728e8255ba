// The in-level state's render-target sets: the post-processing chain's and
// the shadow z-map, made at the window's size on entry, and the deferred
// renderer's five; all released on leaving the level.
#include "core/gameparams.h"
#include "app/gsengine.h"
#include "cameras/cameramanager.h"

// The divisions are integer ones: 1280 by 720 gives 640 by 360, 160 by 90 and 80 by 45. The last
// argument is 2 for the sets whose second texture the chain reads through gettexture1.
void GSEngine::createrendertargets() {
  const int32_t w = gameparams.width, h = gameparams.height;
  brightpass.create(w, h, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 1);
  halflayersA.create(w / 2, h / 2, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 2);
  halflayersB.create(w / 2, h / 2, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 2);
  eighthlayersA.create(w / 8, h / 8, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 2);
  eighthlayersB.create(w / 8, h / 8, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 2);
  sixteenthA.create(w / 16, h / 16, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 1);
  sixteenthB.create(w / 16, h / 16, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 1);
  alphapass.create(w, h, D3DFMT_A8R8G8B8, D3DFMT_D24S8, true, 1);
  finalimage.create(w, h, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 1);
  halfglowA.create(w / 2, h / 2, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 1);
  halfglowB.create(w / 2, h / 2, D3DFMT_A8R8G8B8, D3DFMT_D24S8, false, 1);
  // The shadow map keeps its 512 by 512 size whatever the window is.
  zmap.create(512, 512, D3DFMT_R32F, D3DFMT_D24S8, false, 1);
}

void GSEngine::createdeferredtargets() {
  deferred.create(gameparams.width, gameparams.height);
  // The same camera 7 that renderzmap draws from, so the lit passes look up the map with the view
  // it was made with.
  deferred.lightcamera = CameraManager::getinstance().getcamera(7);
}

void GSEngine::releaserendertargets() {
  // A set added to createrendertargets has to be added to this list too, or it outlives the level.
  for (TRenderTargetSet* set : {&brightpass, &halflayersA, &halflayersB, &eighthlayersA, &eighthlayersB, &sixteenthA,
                                &sixteenthB, &alphapass, &finalimage, &halfglowA, &halfglowB, &zmap})
    set->release();
  deferred.release();
  deferred.lightcamera = nullptr;
}
