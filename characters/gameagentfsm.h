// An agent whose behaviour is a controller with named states (the heroine,
// the minions and the boss).
#pragma once

#include <memory>
#include <string>

#include "characters/gameagent.h"
#include "world/aicontroller.h"

class GameAgentFSM : public GameAgent {
 public:
  // Runs the controller's init.
  void init() override;
  // Frees the controller only.
  void release() override;
  // Runs the controller's update with dt.
  void update(float dt) override;
  void setcontrollerowner(CEntidad3D* owner) override;

  aicontroller* getaicontroller() const { return controller.get(); }
  // Takes ownership of the controller and makes this agent its owner. The
  // owner is stored as the agent's CEntidad3D: a controller reads it back as
  // getowner<CEntidad3D>() and casts that down to its agent's class.
  void setaicontroller(aicontroller* newcontroller);
  // The script methods "getstate" and "changestate" (the controller's own
  // change of state, so its entry actions run).
  std::string getstate() const;
  void changestate(const std::string& state);

 protected:
  std::unique_ptr<aicontroller> controller;
};
