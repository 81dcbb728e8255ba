// A copy of a placed level object that owns a controller and is reached by
// name from scripts. It shares the source's body and mesh record; the body
// reports the copy in contacts.
#pragma once

#include <memory>
#include <string>

#include "world/aicontroller.h"
#include "world/gameobj.h"

class ControllableObject : public TGameObj {
 public:
  explicit ControllableObject(const TGameObj& source);
  ~ControllableObject() override;

  // Takes ownership of the controller and makes this object its owner.
  void setcontroller(aicontroller* controller);
  aicontroller* getcontroller() const { return controller.get(); }
  void initcontroller();
  // Runs the controller for this frame, follows the body when physics sync is
  // set, and records what the frame moved and turned.
  void update(float dt);

  // Script methods.
  std::string getstate() const;
  void changestate(std::string state);

  // What the last update moved and turned; the heroine rides along by them.
  D3DXVECTOR3 lastdisplacement;
  float lastyawchange = 0;

 private:
  std::unique_ptr<aicontroller> controller;
};
