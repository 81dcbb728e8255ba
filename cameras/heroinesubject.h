// The world's heroine as the cameras see her. Her agent does not yet carry a
// ground triangle or a camera-left vector (her controller will): until then
// the ground is flat and the camera-left vector is kept here.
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
  // Placeholder until her controller holds the ground triangle under her.
  D3DXVECTOR3 getgroundnormal() const override { return D3DXVECTOR3(0, 1, 0); }
  // In one of the states of her buried form.
  bool isburied() const override;
  // Placeholder until her controller takes the vector.
  void setcameraleft(const D3DXVECTOR3& left) override { cameraleft = left; }

  D3DXVECTOR3 cameraleft{1, 0, 0};

 private:
  const Player* heroine;
};
