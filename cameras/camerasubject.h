// The few things the cameras read of the heroine, and the camera-left vector
// they hand back to her controller so that her movement keys follow the view.
#pragma once

#include <string>

#include "platform/d3dx_math.h"
#include "world/entidad3d.h"

class CameraSubject {
 public:
  virtual ~CameraSubject() = default;

  // Her placed entity: position, yaw, front, right and up.
  virtual const CEntidad3D& getentity() const = 0;
  // Her orientation as a quaternion; the buried, roller and spherical cameras
  // measure their angles in it.
  virtual D3DXQUATERNION getorientation() const = 0;
  // The name of her controller's state ("idle" when she stands still).
  virtual std::string getstate() const = 0;
  // The face normal of the ground triangle her controller holds while she
  // moves buried or rides.
  virtual D3DXVECTOR3 getgroundnormal() const = 0;
  virtual bool isburied() const = 0;
  virtual void setcameraleft(const D3DXVECTOR3& left) = 0;
};
