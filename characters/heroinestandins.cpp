#include "characters/heroinestandins.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace {

// The nearest hit below that is neither the body itself nor an object
// without contact response (trigger volumes).
struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
  GroundRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};

}  // namespace

StandInCharacterController::StandInCharacterController(btCollisionObject* body) : body(body) {}

void StandInCharacterController::setVelocityForTimeInterval(const btVector3& v, btScalar t) {
  velocity = v;
  interval = t;
}

void StandInCharacterController::jump() {
  if (canJump()) {
    m_verticalVelocity = m_jumpSpeed;
    m_wasJumping = true;
  } else if (m_doubleJumpAllowed) {
    m_verticalVelocity = 0.8f * m_jumpSpeed;
    m_wasJumping = true;
  }
}

void StandInCharacterController::updateAction(btCollisionWorld* world, btScalar dt) {
  if (!body || !world) return;
  m_wasOnGround = onGround();
  m_verticalVelocity -= m_gravity * dt;
  if (m_verticalVelocity > 0 && m_verticalVelocity > m_jumpSpeed) m_verticalVelocity = m_jumpSpeed;
  if (m_verticalVelocity < 0 && m_verticalVelocity < -std::abs(m_fallSpeed)) m_verticalVelocity = -std::abs(m_fallSpeed);
  m_verticalOffset = m_verticalVelocity * dt;

  btTransform pose = body->getWorldTransform();
  btVector3 origin = pose.getOrigin();
  if (interval > 0) {
    btScalar step = std::min(dt, interval);
    interval -= dt;
    origin += btVector3(velocity.x(), 0, velocity.z()) * step;
  }

  // Down from the top of the capsule, so that a body sunk into the floor
  // comes back up; a body that stood on the ground follows it down a step.
  const btScalar wanted = origin.y() + m_verticalOffset;
  const btScalar reach = (m_wasOnGround && !m_wasJumping) ? m_stepHeight : 0;
  btVector3 from(origin.x(), origin.y() + m_halfExtent, origin.z());
  btVector3 to(origin.x(), std::min(wanted, origin.y()) - m_halfExtent - reach, origin.z());
  GroundRay ground(from, to, body);
  ground.m_collisionFilterGroup = btBroadphaseProxy::CharacterFilter;
  ground.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  world->rayTest(from, to, ground);
  const btScalar standing = ground.hasHit() ? ground.m_hitPointWorld.y() + m_halfExtent : 0;
  if (ground.hasHit() && m_verticalVelocity <= 0 && wanted - reach <= standing) {
    origin.setY(standing);
    m_verticalVelocity = 0;
    m_verticalOffset = 0;
    m_wasJumping = false;
  } else {
    origin.setY(wanted);
  }
  pose.setOrigin(origin);
  body->setWorldTransform(pose);
}

void StandInAnimations::executeaction(const std::string& name, bool autolock) {
  log.push_back("action " + name);
  TAction action;
  action.name = name;
  action.autolock = autolock;
  actions.push_front(action);
}

void StandInAnimations::blendcycle(const std::string& name) {
  log.push_back("cycle " + name);
  cycles.insert(name);
}

void StandInAnimations::clearcycle(const std::string& name) {
  log.push_back("clear " + name);
  cycles.erase(name);
}

void StandInAnimations::stopaction(const std::string& name) {
  log.push_back("stop " + name);
  actions.erase(std::remove_if(actions.begin(), actions.end(), [&](const TAction& a) { return a.name == name; }),
                actions.end());
}

float StandInAnimations::durationof(const std::string& name) const {
  auto it = durations.find(name);
  return it == durations.end() ? defaultduration : it->second;
}

void StandInAnimations::update(float dt) {
  for (TAction& action : actions) {
    if (action.stopped) continue;
    action.time += dt;
    if (action.time > durationof(action.name)) action.stopped = true;
  }
  // An ended action without auto-lock leaves the list.
  actions.erase(std::remove_if(actions.begin(), actions.end(), [](const TAction& a) { return a.stopped && !a.autolock; }),
                actions.end());
}
