/*
 * Ties a placed object to a collision body that it may share with another object. Shared ownership
 * decides when the body is freed, while its user pointer names the one object that contacts
 * report. Moves change the placement first and then copy the world matrix to the body. Hiding
 * takes the body out of the physics world and unhiding puts it back with the filter it had.
 */
#include "world/gameobj.h"

#include <btBulletDynamicsCommon.h>

#include "world/physicsconversions.h"
#include "world/gameworld.h"

namespace {

// The last owner of a body frees it; a body still in the physics world is
// taken out first, so the world never holds a freed body.
void releasebody(btCollisionObject* body) {
  btDynamicsWorld* world = CGameWorld::getinstance().dynamicsworld;
  if (world && body->getBroadphaseHandle()) world->removeCollisionObject(body);
  delete body;
}

}  // namespace

TGameObj::TGameObj() : mesh(std::make_shared<TMeshInstance>()) {}

// The user pointer stays with the source here; a sharing object that wants the contacts must claim
// it.
TGameObj::TGameObj(SharedFrom, const TGameObj& source) : mesh(source.mesh), body(source.body) {}

TGameObj::~TGameObj() {
  // The body may live on with the other object that shares it.
  if (body && body->getUserPointer() == this) body->setUserPointer(nullptr);
}

void TGameObj::setbody(btCollisionObject* newbody) {
  if (body && body->getUserPointer() == this) body->setUserPointer(nullptr);
  body.reset();
  // A filter saved by hide belongs to the old body and must not be applied to the new one.
  hasfilter = false;
  if (!newbody) return;
  body = std::shared_ptr<btCollisionObject>(newbody, releasebody);
  body->setUserPointer(this);
}

btRigidBody* TGameObj::getrigidbody() const { return body ? btRigidBody::upcast(body.get()) : nullptr; }

bool TGameObj::isbodyinworld() const { return body && body->getBroadphaseHandle() != nullptr; }

void TGameObj::pushposetobody() {
  if (!body) return;
  btTransform pose;
  transformfrommatrix(pose, world);
  body->setWorldTransform(pose);
}

void TGameObj::setlocation(const D3DXVECTOR3& p, float angle) {
  moveandturn(p, angle);
  pushposetobody();
}

void TGameObj::rotatearound(float angle, const D3DXVECTOR3& point, const D3DXVECTOR3& axis) {
  CEntidad3D::rotatearound(angle, point, axis);
  pushposetobody();
}

void TGameObj::hide() {
  visible = false;
  btDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  if (!physics || !isbodyinworld()) return;
  btBroadphaseProxy* proxy = body->getBroadphaseHandle();
  // Saved before the removal, which destroys the proxy that holds them. A second hide returns
  // earlier, so it cannot overwrite the saved values.
  filtergroup = proxy->m_collisionFilterGroup;
  filtermask = proxy->m_collisionFilterMask;
  hasfilter = true;
  physics->removeCollisionObject(body.get());
}

void TGameObj::unhide() {
  visible = true;
  btDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  if (!physics || !body || isbodyinworld()) return;
  btRigidBody* rigid = getrigidbody();
  if (hasfilter) {
    // Rigid bodies need their own call, which also enters them in the dynamics world's handling of
    // gravity and motion.
    if (rigid) physics->addRigidBody(rigid, filtergroup, filtermask);
    else physics->addCollisionObject(body.get(), filtergroup, filtermask);
  } else {
    if (rigid) physics->addRigidBody(rigid);
    else physics->addCollisionObject(body.get());
  }
}

void TGameObj::changeresponse(int value) {
  // Accepts exactly one flag: 4 is stored, while 0 or a combination such as 6 leaves the old
  // response.
  if (value == 1 || value == 2 || value == 4 || value == 8 || value == 16) response = value;
}
