#include "characters/player.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/timer.h"
#include "render/particlemanager.h"
#include "sound/soundmanager.h"
#include "world/collisiongroups.h"
#include "world/gameworld.h"

Player::Player() { moveandsetyaw(D3DXVECTOR3(195.833f, -42.6848f, -100.967f), 0); }

void Player::init() {
  GameAgentFSM::init();
  changestate("idle");
  life = 100;
  special = 100;
  walking = true;
  lastdamagetime = static_cast<float>(timeGetTime());
  // A ghost body, which the character controller sweeps (stand-in until the real agent).
  auto* ghost = new btPairCachingGhostObject();
  ghost->setCollisionShape(new btCapsuleShape(0.35f, 1.0f));
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(btVector3(position.x, position.y, position.z));
  ghost->setWorldTransform(pose);
  ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
  ghost->setUserPointer(static_cast<GameAgent*>(this));
  body = ghost;
  radius = 0.85f;
  if (btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld)
    physics->addCollisionObject(body, GROUP_CHARACTER, HEROINE_FIRST_MASK);
  powerdowneffect = TParticleManager::getinstance().createsystem("Ketrel_powerdown", "u_pd_vapor",
                                                                 D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0),
                                                                 false, "common");
  glowon = true;
  initstandins();
}

void Player::die() { processimpact(life, 2); }

void Player::processimpact(float damage, int flags) {
  if (life <= 0) return;
  float now = static_cast<float>(timeGetTime());
  if (!(now > lastdamagetime + 1500 || (flags & 2))) return;
  life = std::clamp(life - damage, 0.0f, 100.0f);
  lastdamagetime = now;
}

void Player::startburiedpowerup() {
  if (!powerupactive || powerupused) return;
  CSoundManager::getinstance().playsound("powerup");
  getplayercontroller()->powerupbonus = getplayercontroller()->powerupamount;
  powerupused = true;
}

void Player::startburiedpowerdown() {
  getplayercontroller()->powerupbonus = 0;
  if (!powerupactive || powerdownused) return;
  CSoundManager::getinstance().playsound("powerdown");
  getplayercontroller()->powerdownpenalty = getplayercontroller()->powerdownamount;
  powerdownused = true;
}
