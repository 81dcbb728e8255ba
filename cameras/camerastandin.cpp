/*
 * Resets by building a fresh entity and then placing it, and derives the quaternion from the
 * entity's matrix on each call, so it follows every placement.
 */
#include "cameras/camerastandin.h"

CameraStandIn::CameraStandIn() { reset(); }

void CameraStandIn::reset() {
  entity = CEntidad3D();
  place(D3DXVECTOR3(0, 0, 0), 0);
  state = "idle";
  groundnormal = D3DXVECTOR3(0, 1, 0);
  buried = false;
  cameraleft = D3DXVECTOR3(1, 0, 0);
}

void CameraStandIn::place(const D3DXVECTOR3& position, float yaw) { entity.moveandsetyaw(position, yaw); }

D3DXQUATERNION CameraStandIn::getorientation() const {
  D3DXQUATERNION q;
  D3DXQuaternionRotationMatrix(&q, &entity.orientation);
  return q;
}
