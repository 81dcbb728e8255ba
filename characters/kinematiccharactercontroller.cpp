/*
 * Moves a convex shape through a Bullet world by sweeps instead of forces. Each updateAction runs
 * preStep, which pushes the ghost object out of what it overlaps, then playerStep, which applies
 * gravity and sweeps up, along the walk and down again. The sweeps hand their work on through
 * m_currentPosition and m_targetPosition, so their order matters, and the result reaches the ghost
 * object when playerStep ends. The ghost object must be in the world before the first step, since
 * the sweeps read its broadphase handle.
 */
#include "characters/kinematiccharactercontroller.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btScalar.h>

namespace mossvale {

namespace {

// A zero walk direction would divide by zero in normalized(), so lengths below SIMD_EPSILON give
// the zero vector, whose dot with anything is 0.
btVector3 normalizedornothing(const btVector3& v) {
  if (v.length() < SIMD_EPSILON) return btVector3(0, 0, 0);
  btVector3 n = v.normalized();
  return n.length() < SIMD_EPSILON ? btVector3(0, 0, 0) : n;
}

btVector3 reflection(const btVector3& direction, const btVector3& normal) {
  return direction - (btScalar(2.0) * direction.dot(normal)) * normal;
}

btVector3 parallelcomponent(const btVector3& direction, const btVector3& normal) {
  return normal * direction.dot(normal);
}

btVector3 perpendicularcomponent(const btVector3& direction, const btVector3& normal) {
  return direction - parallelcomponent(direction, normal);
}

// The closest hit that is not the character itself, not an object without
// contact response, and whose normal faces along up within the given dot.
class ClosestNotMe : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  ClosestNotMe(btCollisionObject* me, const btVector3& up, btScalar minSlopeDot)
      : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), me(me), up(up), minslopedot(minSlopeDot) {}

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const btCollisionObject* hit = result.m_hitCollisionObject;
    // Returning 1 without calling the base class leaves the closest fraction and normal as they
    // were, so a skipped object cannot shorten the sweep.
    if (hit == me || !hit->hasContactResponse()) return btScalar(1.0);
    btVector3 normal =
        normalInWorldSpace ? result.m_hitNormalLocal : hit->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (up.dot(normal) < minslopedot) return btScalar(1.0);
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  btCollisionObject* me;
  btVector3 up;
  // A cosine when up has unit length, as in stepUp and stepDown. The forward sweep passes an
  // unnormalised direction with 0, where only the sign counts.
  btScalar minslopedot;
};

}  // namespace

btKinematicCharacterController::btKinematicCharacterController(btPairCachingGhostObject* ghostObject,
                                                               btConvexShape* convexShape, btScalar stepHeight,
                                                               int upAxis)
    : m_ghostObject(ghostObject), m_convexShape(convexShape), m_stepHeight(stepHeight), m_upAxis(upAxis) {
  setMaxSlope(btRadians(45.0));
}

const btVector3& btKinematicCharacterController::upAxisDirection(int axis) {
  static const btVector3 directions[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
  return directions[axis < 0 || axis > 2 ? 1 : axis];
}

// stepDown compares the cosine with the floor normal's dot, so angle and cosine must change
// together. At 45 degrees it is about 0.707; a 60 degree slope gives 0.5 and is no floor.
void btKinematicCharacterController::setMaxSlope(btScalar slopeRadians) {
  m_maxSlopeRadians = slopeRadians;
  m_maxSlopeCosine = btCos(slopeRadians);
}

void btKinematicCharacterController::sweep(btCollisionWorld* collisionWorld, const btTransform& start,
                                           const btTransform& end,
                                           btCollisionWorld::ClosestConvexResultCallback& callback) {
  callback.m_collisionFilterGroup = m_ghostObject->getBroadphaseHandle()->m_collisionFilterGroup;
  callback.m_collisionFilterMask = m_ghostObject->getBroadphaseHandle()->m_collisionFilterMask;
  // The sweeps allow no penetration: with the world's allowance a character
  // at rest sinks that far before the floor counts, and bobs between sinking
  // and being pushed out instead of standing.
  if (m_useGhostObjectSweepTest)
    m_ghostObject->convexSweepTest(m_convexShape, start, end, callback, 0);
  else
    collisionWorld->convexSweepTest(m_convexShape, start, end, callback);
}

// One pass of pushing the ghost object out; true when some contact overlapped, which makes preStep
// call again. Each overlapping contact adds a fifth of its depth to the move, so a deep overlap
// takes several passes.
bool btKinematicCharacterController::recoverFromPenetration(btCollisionWorld* collisionWorld) {
  bool penetration = false;
  // The previous pass may have moved the ghost object, so its contacts are computed again for the
  // present pose before they are read.
  collisionWorld->getDispatcher()->dispatchAllCollisionPairs(
      m_ghostObject->getOverlappingPairCache(), collisionWorld->getDispatchInfo(), collisionWorld->getDispatcher());
  m_currentPosition = m_ghostObject->getWorldTransform().getOrigin();

  btScalar maxPen = 0;
  btBroadphasePairArray& pairs = m_ghostObject->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < m_ghostObject->getOverlappingPairCache()->getNumOverlappingPairs(); i++) {
    m_manifoldArray.resize(0);
    btBroadphasePair& pair = pairs[i];
    auto* obj0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* obj1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if ((obj0 && !obj0->hasContactResponse()) || (obj1 && !obj1->hasContactResponse())) continue;
    if (pair.m_algorithm) pair.m_algorithm->getAllContactManifolds(m_manifoldArray);
    for (int j = 0; j < m_manifoldArray.size(); j++) {
      btPersistentManifold* manifold = m_manifoldArray[j];
      // Bullet's contact normal points from body B to body A. With this sign the product points
      // from the character into the obstacle whichever body it is, and the negative distance turns
      // the push outward: depth 0.1 moves it 0.02 away.
      btScalar directionSign = manifold->getBody0() == m_ghostObject ? btScalar(-1.0) : btScalar(1.0);
      for (int p = 0; p < manifold->getNumContacts(); p++) {
        const btManifoldPoint& pt = manifold->getContactPoint(p);
        btScalar dist = pt.getDistance();
        if (dist < 0) {
          if (dist < maxPen) {
            maxPen = dist;
            m_touchingNormal = pt.m_normalWorldOnB * directionSign;
          }
          m_currentPosition += pt.m_normalWorldOnB * directionSign * dist * btScalar(0.2);
          penetration = true;
        }
      }
    }
  }
  btTransform moved = m_ghostObject->getWorldTransform();
  moved.setOrigin(m_currentPosition);
  m_ghostObject->setWorldTransform(moved);
  return penetration;
}

void btKinematicCharacterController::stepUp(btCollisionWorld* world) {
  const btVector3& up = upAxisDirection(m_upAxis);
  // Only an upward offset is added here; a fall is left to stepDown. That later takes back the
  // step height alone, so a jump keeps its offset as net rise.
  m_targetPosition = m_currentPosition + up * (m_stepHeight + (m_verticalOffset > 0 ? m_verticalOffset : 0));
  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  start.setOrigin(m_currentPosition + up * (m_convexShape->getMargin() + m_addedMargin));
  end.setOrigin(m_targetPosition);
  // Only ceilings count: surfaces that face down within 45 degrees.
  ClosestNotMe callback(m_ghostObject, -up, btScalar(0.7071));
  sweep(world, start, end, callback);
  if (callback.hasHit()) {
    m_verticalVelocity = 0;
    m_verticalOffset = 0;
  } else {
    m_currentStepOffset = m_stepHeight;
    m_currentPosition = m_targetPosition;
  }
}

// Turns the move along the surface that was hit. A move of (3, 0, -4) against normal (0, 0, 1) has
// length 5, reflects to direction (0.6, 0, 0.8), loses its part along the normal and leaves (3, 0,
// 0). A head-on move leaves nothing.
void btKinematicCharacterController::updateTargetPositionBasedOnCollision(const btVector3& hitNormal,
                                                                           btScalar tangentMag,
                                                                           btScalar normalMag) {
  btVector3 movementDirection = m_targetPosition - m_currentPosition;
  btScalar movementLength = movementDirection.length();
  if (movementLength <= SIMD_EPSILON) return;
  movementDirection.normalize();
  btVector3 reflectDir = normalizedornothing(reflection(movementDirection, hitNormal));
  btVector3 perpendicularDir = perpendicularcomponent(reflectDir, hitNormal);
  m_targetPosition = m_currentPosition;
  if (normalMag != 0) m_targetPosition += perpendicularDir * btScalar(normalMag * movementLength);
}

void btKinematicCharacterController::stepForwardAndStrafe(btCollisionWorld* collisionWorld,
                                                          const btVector3& walkMove) {
  m_targetPosition = m_currentPosition + walkMove;
  // m_touchingNormal points into the obstacle, so a positive dot means walking into something
  // already touched; the move is bent before the first sweep.
  if (m_touchingContact && m_normalizedDirection.dot(m_touchingNormal) > 0)
    updateTargetPositionBasedOnCollision(m_touchingNormal);

  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  btScalar fraction = 1.0;
  int maxIter = 10;
  while (fraction > btScalar(0.01) && maxIter-- > 0) {
    start.setOrigin(m_currentPosition);
    end.setOrigin(m_targetPosition);
    btVector3 sweepDirNegative(m_currentPosition - m_targetPosition);
    ClosestNotMe callback(m_ghostObject, sweepDirNegative, btScalar(0.0));
    btScalar margin = m_convexShape->getMargin();
    // The shape is thicker only during this sweep. Without the reset below, each pass would add
    // another 0.02 and the other sweeps would use it too.
    m_convexShape->setMargin(margin + m_addedMargin);
    sweep(collisionWorld, start, end, callback);
    m_convexShape->setMargin(margin);
    // A free sweep reports 1 and ends the loop. Hits at 0.25 and then 0.5 leave 0.75 and then
    // 0.25; a hit at 0 uses up nothing, so maxIter bounds such passes.
    fraction -= callback.m_closestHitFraction;
    if (callback.hasHit()) {
      updateTargetPositionBasedOnCollision(callback.m_hitNormalWorld);
      btVector3 currentDir = m_targetPosition - m_currentPosition;
      if (currentDir.length2() <= SIMD_EPSILON) break;
      currentDir.normalize();
      // Moving against the first direction only makes tiny oscillations in corners.
      if (currentDir.dot(m_normalizedDirection) <= 0) break;
    } else {
      m_currentPosition = m_targetPosition;
    }
  }
}

void btKinematicCharacterController::stepDown(btCollisionWorld* collisionWorld, btScalar dt) {
  const btVector3& up = upAxisDirection(m_upAxis);
  btScalar downVelocity = (m_verticalVelocity < 0 ? -m_verticalVelocity : 0) * dt;
  if (downVelocity > 0 && downVelocity < m_stepHeight && (m_wasOnGround || !m_wasJumping) &&
      downVelocity > m_fallSpeed)
    downVelocity = m_fallSpeed;
  // Undoes the raise of stepUp and adds this step's fall. With a step height of 0.5, a velocity of
  // -6 and dt of 1/60 the target drops by 0.5 + 0.1 = 0.6.
  m_targetPosition -= up * (m_currentStepOffset + downVelocity);

  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  start.setOrigin(m_currentPosition);
  end.setOrigin(m_targetPosition);
  // Floors only: no steeper than the maximum slope.
  ClosestNotMe callback(m_ghostObject, up, m_maxSlopeCosine);
  sweep(collisionWorld, start, end, callback);
  if (callback.hasHit()) {
    m_currentPosition.setInterpolate3(m_currentPosition, m_targetPosition, callback.m_closestHitFraction);
    m_verticalVelocity = 0;
    m_verticalOffset = 0;
    m_wasJumping = false;
  } else {
    m_currentPosition = m_targetPosition;
  }
}

// walkDirection is the displacement of one step, not a speed, and is repeated every player step
// until replaced.
void btKinematicCharacterController::setWalkDirection(const btVector3& walkDirection) {
  m_useWalkDirection = true;
  m_walkDirection = walkDirection;
  m_normalizedDirection = normalizedornothing(m_walkDirection);
}

void btKinematicCharacterController::setVelocityForTimeInterval(const btVector3& velocity, btScalar timeInterval) {
  m_useWalkDirection = false;
  m_walkDirection = velocity;
  m_normalizedDirection = normalizedornothing(m_walkDirection);
  m_velocityTimeInterval = timeInterval;
}

void btKinematicCharacterController::warp(const btVector3& origin) {
  btTransform placed;
  placed.setIdentity();
  placed.setOrigin(origin);
  m_ghostObject->setWorldTransform(placed);
}

void btKinematicCharacterController::preStep(btCollisionWorld* collisionWorld) {
  int loops = 0;
  m_touchingContact = false;
  while (recoverFromPenetration(collisionWorld)) {
    loops++;
    m_touchingContact = true;
    // At most five passes per step. A single flat contact keeps 0.8 of its depth each time, so
    // about a third may remain for the next step.
    if (loops > 4) break;
  }
  m_currentPosition = m_ghostObject->getWorldTransform().getOrigin();
  m_targetPosition = m_currentPosition;
}

void btKinematicCharacterController::playerStep(btCollisionWorld* collisionWorld, btScalar dt) {
  // Once a timed velocity has run out the whole player step is skipped, gravity included, until a
  // new velocity or walk direction is set.
  if (!m_useWalkDirection && m_velocityTimeInterval <= 0) return;
  // Read before gravity is applied, which makes the velocity non-zero even for a character at
  // rest.
  m_wasOnGround = onGround();

  m_verticalVelocity -= m_gravity * dt;
  if (m_verticalVelocity > 0 && m_verticalVelocity > m_jumpSpeed) m_verticalVelocity = m_jumpSpeed;
  if (m_verticalVelocity < 0 && btFabs(m_verticalVelocity) > btFabs(m_fallSpeed))
    m_verticalVelocity = -btFabs(m_fallSpeed);
  m_verticalOffset = m_verticalVelocity * dt;

  btTransform placed = m_ghostObject->getWorldTransform();
  stepUp(collisionWorld);
  if (m_useWalkDirection) {
    stepForwardAndStrafe(collisionWorld, m_walkDirection);
  } else {
    // The last step uses only the time left: an interval of 0.025 with dt of 1/60 moves for 0.0167
    // and then 0.0083 seconds.
    btScalar dtMoving = dt < m_velocityTimeInterval ? dt : m_velocityTimeInterval;
    m_velocityTimeInterval -= dt;
    stepForwardAndStrafe(collisionWorld, m_walkDirection * dtMoving);
  }
  stepDown(collisionWorld, dt);
  placed.setOrigin(m_currentPosition);
  m_ghostObject->setWorldTransform(placed);
}

void btKinematicCharacterController::updateAction(btCollisionWorld* collisionWorld, btScalar deltaTime) {
  preStep(collisionWorld);
  playerStep(collisionWorld, deltaTime);
}

void btKinematicCharacterController::jump(const btVector3&) {
  if (canJump()) {
    // Only the speed is set; the next playerStep takes gravity off first and then moves. At 1/60
    // second, 12 becomes 11.51 and the rise about 0.19.
    m_verticalVelocity = m_jumpSpeed;
    m_wasJumping = true;
  } else if (m_doubleJumpAllowed) {
    m_verticalVelocity = btScalar(0.8) * m_jumpSpeed;
    m_wasJumping = true;
  }
}

}  // namespace mossvale
