/*
 * Eases the look point, the eye and the up vector toward places fixed to the heroine's own axes,
 * by a set share per update.
 */
#include "cameras/sphericalcamera.h"

#include "cameras/cameramanager.h"
#include "cameras/camerasubject.h"

void CameraSpherical::update(float) {
  CameraSubject& heroine = CameraManager::getinstance().heroine();
  const CEntidad3D& her = heroine.getentity();
  // Set before setlookat, which measures yaw and pitch against it.
  reference = heroine.getorientation();
  const D3DXVECTOR3 L = target * 0.4f + (her.position + her.up * 1.5f) * 0.6f;
  const D3DXVECTOR3 E = eye * 0.97f + (L + her.up * 14.0f - her.front) * 0.03f;
  const D3DXVECTOR3 newupaux = up * 0.8f + (upaux * 0.992f + her.front * 0.008f) * 0.2f;
  setlookat(E, L, newupaux);
}
