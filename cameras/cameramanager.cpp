#include "cameras/cameramanager.h"

CameraManager& CameraManager::getinstance() {
  static CameraManager instance;
  return instance;
}
