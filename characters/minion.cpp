#include "characters/minion.h"

#include <btBulletDynamicsCommon.h>

#include "core/numbertext.h"
#include "render/coremodelmanager.h"
#include "world/gameworld.h"
#include "world/physicsconversions.h"

Minion::Minion(int32_t id_) : id(id_) { name = "minion" + itos(id_); }

void Minion::init() {
  GameAgentFSM::init();
  primarycoremodel = CCoreModelManager::getinstance().getcoremodel("minion");
  primarymodel.reset(primarycoremodel->createmodel());
  currentcoremodel = primarycoremodel;
  currentmodel = primarymodel.get();
  glowon = false;
  btTransform pose;
  transformfrommatrix(pose, world);
  btRigidBody* rigid = CGameWorld::getinstance().createrigidbody(0, pose, new btCapsuleShape(0.4f, 1.0f));
  rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                           btCollisionObject::CF_CHARACTER_OBJECT);
  rigid->setActivationState(DISABLE_DEACTIVATION);
  rigid->setUserPointer(static_cast<GameAgent*>(this));
  body = rigid;
}

void Minion::setposition(const D3DXVECTOR3& point, float newyaw, bool relative, bool turn) {
  D3DXVECTOR3 target = relative ? position + point : point;
  if (turn)
    moveandturn(target, newyaw);
  else
    moveandsetyaw(target, newyaw);
  if (!body) return;
  btTransform pose;
  transformfrommatrix(pose, world);
  body->setWorldTransform(pose);
}
