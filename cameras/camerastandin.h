// What the cameras follow until the heroine's agent exists: a placed entity at
// the level's start, standing idle on flat ground in her walking form. Tests
// place it and set its state where they need it.
#pragma once

#include "cameras/camerasubject.h"

class CameraStandIn : public CameraSubject {
 public:
  CameraStandIn();

  // Back to the level's start: the origin, yaw 0, idle, walking, flat ground.
  void reset();
  void place(const D3DXVECTOR3& position, float yaw);

  const CEntidad3D& getentity() const override { return entity; }
  D3DXQUATERNION getorientation() const override;
  std::string getstate() const override { return state; }
  D3DXVECTOR3 getgroundnormal() const override { return groundnormal; }
  bool isburied() const override { return buried; }
  void setcameraleft(const D3DXVECTOR3& left) override { cameraleft = left; }

  CEntidad3D entity;
  std::string state;
  D3DXVECTOR3 groundnormal;
  bool buried = false;
  // The last camera-left vector a camera handed over.
  D3DXVECTOR3 cameraleft;
};
