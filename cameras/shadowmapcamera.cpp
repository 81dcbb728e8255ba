#include "cameras/shadowmapcamera.h"

#include "cameras/cameramanager.h"
#include "cameras/camerasubject.h"

void CameraShadowmap::update(float) {
  const CEntidad3D& her = CameraManager::getinstance().heroine().getentity();
  // The small sideways offset keeps the view direction off her up vector.
  const D3DXVECTOR3 from = her.position + her.up * 6.0f + D3DXVECTOR3(-0.2f, 0, -0.2f);
  setlookat(from, her.position, her.up);
}
