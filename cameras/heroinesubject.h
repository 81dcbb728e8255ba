// The world's heroine as the cameras see her: her agent, her state, the ground
// triangle her controller holds and the camera-left vector her controller
// reads for her movement keys.
#pragma once

#include "cameras/camerasubject.h"

class Player;

class HeroineSubject : public CameraSubject {
 public:
  explicit HeroineSubject(Player* heroine) : heroine(heroine) {}
  bool isof(const Player* other) const { return heroine == other; }

  const CEntidad3D& getentity() const override;
  D3DXQUATERNION getorientation() const override;
  std::string getstate() const override;
  // The world normal of the ground triangle under her; straight up while her
  // controller holds none.
  D3DXVECTOR3 getgroundnormal() const override;
  // In one of the states of her buried form.
  bool isburied() const override;
  // Handed to her controller.
  void setcameraleft(const D3DXVECTOR3& left) override;

 private:
  Player* heroine;
};
