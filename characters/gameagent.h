// Placeholder for the animated agents, which the characters issue builds: an
// entity with a physics body, an animated model and a controller, with the
// virtual operations that the world and the contact rules call.
#pragma once

#include <memory>
#include <string>

#include "characters/charactermodel.h"
#include "world/aicontroller.h"
#include "world/entidad3d.h"

class btCollisionObject;

class GameAgent : public CEntidad3D {
 public:
  GameAgent();
  // Frees the body (taking it out of the physics world first) and the model.
  virtual ~GameAgent();
  GameAgent(const GameAgent&) = delete;
  GameAgent& operator=(const GameAgent&) = delete;

  virtual void init() = 0;
  virtual void update(float) {}
  virtual void die() = 0;
  virtual void processimpact(float damage, int flags) = 0;
  void changetexture(const std::string& skin) { skinname = skin; }

  // Owned, with its shape; its user pointer is this agent as a GameAgent.
  btCollisionObject* body = nullptr;
  std::unique_ptr<CCharacterModel> model;
  std::string skinname;
};

class GameAgentFSM : public GameAgent {
 public:
  aicontroller* getaicontroller() const { return controller.get(); }
  // Takes ownership of the controller and makes this agent its owner.
  void setaicontroller(aicontroller* c) {
    controller.reset(c);
    if (c) c->setowner(static_cast<CEntidad3D*>(this));
  }
  std::string getstate() const { return controller ? controller->getstate() : std::string(); }
  void changestate(const std::string& state) {
    if (controller) controller->changestate(state);
  }
  void init() override {
    if (controller) controller->init();
  }
  void update(float dt) override {
    if (controller) controller->update(dt);
  }

 protected:
  std::unique_ptr<aicontroller> controller;
};
