// Placeholder for the level's frame rendering and its resources, which the
// frame-rendering issue builds: until then a level's frame clears and presents,
// and the twelve render-target sets and the deferred renderer's targets are
// not made.
#include "app/gsengine.h"
#include "cameras/cameramanager.h"
#include "render/device.h"
#include "render/frame.h"

// The frame's view is the current camera's.
void GSEngine::render() {
  if (GameCamera* camera = CameraManager::getinstance().getcurrentcamera())
    setcameratransforms(camera->view, camera->projection);
  presentblankframe();
}

void GSEngine::createrendertargets() {}
void GSEngine::createdeferredtargets() {}
void GSEngine::releaserendertargets() {}
