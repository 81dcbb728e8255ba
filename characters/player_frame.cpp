// The heroine's frame: her controller, then on foot the platform under her,
// the root motion of her animation and the character controller's velocity;
// her gauges and flashes; her effects. And the teleport-spot search.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "characters/player.h"
#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"

namespace {

// The first object a small sphere meets on the way down from the origin by
// depth, among the groups of mask; null when none.
const btCollisionObject* sweepdown(const btVector3& from, float depth, int group, int mask,
                                   const btCollisionObject* self) {
  // Without a dynamics world there is nothing to sweep, and the null result reads as no hit to
  // both callers.
  btDiscreteDynamicsWorld* physics = CGameWorld::getinstance().dynamicsworld;
  if (!physics) return nullptr;
  struct NotSelf : btCollisionWorld::ClosestConvexResultCallback {
    NotSelf(const btVector3& a, const btVector3& b, const btCollisionObject* self)
        : ClosestConvexResultCallback(a, b), self(self) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool world) override {
      // Returning 1 without the base call leaves the closest hit fraction and stored object as
      // they were. The sweep starts inside her own body, which would otherwise be the nearest hit
      // and hide the ground.
      if (r.m_hitCollisionObject == self) return 1;
      return ClosestConvexResultCallback::addSingleResult(r, world);
    }
    const btCollisionObject* self;
  };
  btVector3 to = from - btVector3(0, depth, 0);
  NotSelf callback(from, to, self);
  callback.m_collisionFilterGroup = group;
  callback.m_collisionFilterMask = mask;
  // A sphere still finds a ledge that a thin ray would miss. Its centre travels depth, so its
  // lowest point reaches 0.2 further: with depth 1.0 it touches objects down to 1.2 below the
  // start.
  btSphereShape probe(0.2f);
  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  start.setOrigin(from);
  end.setOrigin(to);
  physics->convexSweepTest(&probe, start, end, callback);
  return callback.hasHit() ? callback.m_hitCollisionObject : nullptr;
}

TGameObj* levelobject(const btCollisionObject* object) {
  return object ? static_cast<TGameObj*>(object->getUserPointer()) : nullptr;
}

}  // namespace

// The order matters. update settles the velocity, root motion is added to it, and setbodyvelocity
// then sets the yaw outright, so the platform's relative carry has to come after it. Effects go
// last to stand on the finished pose.
void Player::updateframe(float dt) {
  update(dt);
  if (walking) {
    probeground();
    applyrootmotion(dt);
    setbodyvelocity(velocity, desiredyaw, dt);
    syncbody(carrieddisplacement, carriedyaw, true, true);
  }
  updategauges(dt);
  effects.place(*this, getplayercontroller() ? getplayercontroller()->trail : std::vector<TTrailCrumb>());
}

void Player::probeground() {
  // Cleared before the early returns, so that a platform she has just left does not go on carrying
  // her.
  carrieddisplacement = D3DXVECTOR3(0, 0, 0);
  carriedyaw = 0;
  if (!body) return;
  const btCollisionObject* hit =
      sweepdown(body->getWorldTransform().getOrigin(), bodyheight, group, btBroadphaseProxy::KinematicFilter, body);
  if (!hit || !(hit->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) ||
      (hit->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
    return;
  // Kinematic level objects are the controllable ones, which record their last move.
  if (auto* carrier = dynamic_cast<ControllableObject*>(levelobject(hit)))
    carrymotion(*carrier, carrier->lastdisplacement, carrier->lastyawchange);
}

void Player::carrymotion(const CEntidad3D& object, const D3DXVECTOR3& displacement, float angle) {
  // Her place in the object's own space tells how far its turn swings her. Both points below go
  // through the same world matrix, so its translation cancels in their difference. With an
  // unrotated object, a local point (2,0,0) and a quarter turn, the point goes to (0,0,-2), which
  // adds (-2,0,-2) to the displacement.
  D3DXMATRIX inverse;
  D3DXMatrixInverse(&inverse, nullptr, &object.world);
  D3DXVECTOR3 local, turned, unturned;
  D3DXVec3TransformCoord(&local, &position, &inverse);
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, angle);
  D3DXVECTOR3 rotated;
  D3DXVec3TransformCoord(&rotated, &local, &turn);
  D3DXVec3TransformCoord(&turned, &rotated, &object.world);
  D3DXVec3TransformCoord(&unturned, &local, &object.world);
  carrieddisplacement = displacement + (turned - unturned);
  carriedyaw = angle;
}

void Player::applyrootmotion(float dt) {
  // The negated test also turns away a NaN dt, and a zero dt would divide by zero below.
  if (!currentmodel || !(dt > 0)) return;
  const CalVector& delta = currentmodel->getmixer()->getRootTranslationDelta();
  D3DXVECTOR3 local(delta.x, delta.y, delta.z), turned;
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, yaw);
  D3DXVec3TransformNormal(&turned, &local, &turn);
  // Dividing by dt makes a distance into a speed, so that moving for dt covers the animated step:
  // 0.05 units in 0.02 s adds 2.5 units per second.
  velocity += turned / dt;
}

void Player::updategauges(float dt) {
  if (aic_player* c = getplayercontroller()) {
    // A bonus equal to powerupamount drains in 20 seconds (1 / 0.05), the penalty below in just
    // under 3 (1 / 0.35). The floor at 0 stops a long frame from turning either into its opposite.
    c->powerupbonus = c->powerupbonus > 0 ? std::max(0.0f, c->powerupbonus - c->powerupamount * dt * 0.05f) : 0;
    c->powerdownpenalty =
        c->powerdownpenalty > 0 ? std::max(0.0f, c->powerdownpenalty - c->powerdownamount * dt * 0.35f) : 0;
  }
  // The flash holds at 1 with no life left and is off at full life. In between it fades by 2 per
  // second, from 1 to 0 in half a second.
  if (life <= 0)
    damageflash = 1;
  else if (life >= maxlife)
    damageflash = 0;
  else
    damageflash = std::max(0.0f, damageflash - 2 * dt);
  refillflash = std::max(0.0f, refillflash - 1.75f * dt);
}

bool Player::findteleport(const D3DXVECTOR3& at) {
  if (!body) return false;
  // Only the object right beneath her is considered, so a spot within teleportdistance does not
  // count if she stands on something else.
  const btCollisionObject* hit = sweepdown(body->getWorldTransform().getOrigin(), 1.0f, group,
                                           btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter, body);
  if (!hit || !(hit->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK)) return false;
  TGameObj* spot = levelobject(hit);
  if (!spot || !(spot->response & RESPONSE_TELEPORT) || !spot->teleportenabled) return false;
  D3DXVECTOR3 d = spot->position - at;
  if (D3DXVec3Length(&d) > teleportdistance) return false;
  // A spot without a partner leads nowhere.
  TGameObj* partner = pairedteleport(spot);
  if (!partner) return false;
  // Written on success alone: after a false result teleporttarget still holds the previous find.
  teleporttarget = partner;
  return true;
}

TGameObj* Player::pairedteleport(const TGameObj* spot) const {
  if (!spot) return nullptr;
  // The first match in list order wins. If A, B and C share an id in that order, A leads to B,
  // while B and C both lead to A.
  for (TGameObj* other : CScriptManager::getinstance().teleports)
    if (other && other != spot && other->teleportid == spot->teleportid) return other;
  return nullptr;
}
