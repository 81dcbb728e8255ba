// The heroine's walking body: a kinematic character controller, an action of
// the dynamics world that sweeps the convex shape of a pair-caching ghost
// object through the world. It keeps the step of the physics library's 2.76
// controller of this name (penetration recovery, step up, forward and strafe
// with sliding, step down), with these changes: the can-jump test is a flag
// its owner keeps, a jump in the air is still made at 0.8 of the jump speed
// while the double-jump flag is set, the jump speed is 12 and gravity is a
// scalar of three times 9.8 along the up axis.
//
// Every sweep ignores the ghost object itself and objects that take no
// contact response, uses the ghost object's group and mask and goes through
// the ghost object's own pair cache.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/Character/btCharacterControllerInterface.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

class btPairCachingGhostObject;
class btPersistentManifold;

namespace mossvale {

class btKinematicCharacterController : public btCharacterControllerInterface {
 public:
  btKinematicCharacterController(btPairCachingGhostObject* ghostObject, btConvexShape* convexShape,
                                 btScalar stepHeight, int upAxis = 1);
  ~btKinematicCharacterController() override = default;

  // Pre-step, then player step.
  void updateAction(btCollisionWorld* collisionWorld, btScalar deltaTime) override;
  void debugDraw(btIDebugDraw*) override {}

  // A fixed move per step.
  void setWalkDirection(const btVector3& walkDirection) override;
  // velocity x min(step, time left) per step until the interval runs out.
  void setVelocityForTimeInterval(const btVector3& velocity, btScalar timeInterval) override;
  void reset(btCollisionWorld*) override {}
  // Places the ghost object at the origin with no rotation.
  void warp(const btVector3& origin) override;
  void preStep(btCollisionWorld* collisionWorld) override;
  void playerStep(btCollisionWorld* collisionWorld, btScalar dt) override;
  // m_canJump: ground contact is not looked at.
  bool canJump() const override { return m_canJump; }
  // Full jump speed while it can jump; otherwise 0.8 of it while a double jump
  // is allowed; otherwise nothing. Clears neither flag.
  void jump(const btVector3& dir = btVector3(0, 0, 0)) override;
  // Vertical velocity and vertical offset both exactly 0.
  bool onGround() const override { return m_verticalVelocity == 0 && m_verticalOffset == 0; }
  void setUpInterpolate(bool) override {}

  void setFallSpeed(btScalar fallSpeed) { m_fallSpeed = fallSpeed; }
  void setJumpSpeed(btScalar jumpSpeed) { m_jumpSpeed = jumpSpeed; }
  void setMaxJumpHeight(btScalar maxJumpHeight) { m_maxJumpHeight = maxJumpHeight; }
  void setGravity(btScalar gravity) { m_gravity = gravity; }
  btScalar getGravity() const { return m_gravity; }
  void setMaxSlope(btScalar slopeRadians);
  btScalar getMaxSlope() const { return m_maxSlopeRadians; }
  bool isDoubleJumpAllowed() const { return m_doubleJumpAllowed; }
  btPairCachingGhostObject* getGhostObject() { return m_ghostObject; }
  btScalar getVerticalVelocity() const { return m_verticalVelocity; }
  btScalar getFallSpeed() const { return m_fallSpeed; }
  btScalar getJumpSpeed() const { return m_jumpSpeed; }

  // Written directly by the owner (the heroine's controller and her revival).
  bool m_canJump = true;
  bool m_doubleJumpAllowed = true;

 protected:
  static const btVector3& upAxisDirection(int axis);
  bool recoverFromPenetration(btCollisionWorld* collisionWorld);
  void stepUp(btCollisionWorld* collisionWorld);
  void updateTargetPositionBasedOnCollision(const btVector3& hitNormal, btScalar tangentMag = 0,
                                            btScalar normalMag = 1);
  void stepForwardAndStrafe(btCollisionWorld* collisionWorld, const btVector3& walkMove);
  void stepDown(btCollisionWorld* collisionWorld, btScalar dt);
  // One sweep of the shape through the ghost object's pair cache (or the world).
  void sweep(btCollisionWorld* collisionWorld, const btTransform& start, const btTransform& end,
             btCollisionWorld::ClosestConvexResultCallback& callback);

  btPairCachingGhostObject* m_ghostObject;
  btConvexShape* m_convexShape;
  btScalar m_verticalVelocity = 0;
  btScalar m_verticalOffset = 0;
  btScalar m_fallSpeed = 55.0;
  btScalar m_jumpSpeed = 12.0;
  btScalar m_maxJumpHeight = 0;
  btScalar m_maxSlopeRadians = 0;
  btScalar m_maxSlopeCosine = 0;
  btScalar m_gravity = 9.8 * 3;
  btScalar m_turnAngle = 0;
  btScalar m_stepHeight;
  btScalar m_addedMargin = 0.02;
  btVector3 m_walkDirection{0, 0, 0};
  btVector3 m_normalizedDirection{0, 0, 0};
  btVector3 m_currentPosition{0, 0, 0};
  btScalar m_currentStepOffset = 0;
  btVector3 m_targetPosition{0, 0, 0};
  btAlignedObjectArray<btPersistentManifold*> m_manifoldArray;
  bool m_touchingContact = false;
  btVector3 m_touchingNormal{0, 0, 0};
  bool m_wasOnGround = false;
  bool m_wasJumping = false;
  bool m_useGhostObjectSweepTest = true;
  bool m_useWalkDirection = true;
  btScalar m_velocityTimeInterval = 0;
  int m_upAxis;
};

}  // namespace mossvale
