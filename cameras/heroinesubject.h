// The world's heroine as the cameras see her: her agent, the ground triangle
// her controller holds, and the camera-left vector the cameras hand to it.
#pragma once

#include "cameras/camerasubject.h"

class Player;

class HeroineSubject : public CameraSubject {
 public:
  explicit HeroineSubject(const Player* heroine) : heroine(heroine) {}
  bool isof(const Player* other) const { return heroine == other; }

  const CEntidad3D& getentity() const override;
  D3DXQUATERNION getorientation() const override;
  std::string getstate() const override;
  // The face normal of her controller's ground triangle; straight up without one.
  D3DXVECTOR3 getgroundnormal() const override;
  // In one of the states of her buried form.
  bool isburied() const override;
  // Into her controller's cameraleft.
  void setcameraleft(const D3DXVECTOR3& left) override;

 private:
  const Player* heroine;
};
