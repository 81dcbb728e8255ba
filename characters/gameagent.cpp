#include "characters/gameagent.h"

#include <btBulletDynamicsCommon.h>

#include "world/gameworld.h"

GameAgent::GameAgent() = default;

GameAgent::~GameAgent() {
  if (!body) return;
  btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  if (physics && body->getBroadphaseHandle()) physics->removeCollisionObject(body);
  delete body->getCollisionShape();
  delete body;
}
