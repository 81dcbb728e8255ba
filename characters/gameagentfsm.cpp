/*
 * Passes the agent's calls on to the controller it owns. Without one each call does nothing and
 * getstate gives an empty string, so setaicontroller has to come before init.
 */
#include "characters/gameagentfsm.h"

void GameAgentFSM::init() {
  if (controller) controller->init();
}

void GameAgentFSM::release() { controller.reset(); }

void GameAgentFSM::update(float dt) {
  if (controller) controller->update(dt);
}

void GameAgentFSM::setcontrollerowner(CEntidad3D* owner) {
  if (controller) controller->setowner(owner);
}

void GameAgentFSM::setaicontroller(aicontroller* newcontroller) {
  // Deletes the former controller, so the one already held must not be passed in again.
  controller.reset(newcontroller);
  setcontrollerowner(this);
}

std::string GameAgentFSM::getstate() const { return controller ? controller->getstate() : std::string(); }

void GameAgentFSM::changestate(const std::string& state) {
  if (controller) controller->changestate(state);
}
