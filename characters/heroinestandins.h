// Stand-ins that let the heroine's controller run until her real agent lands
// with the characters work: a character controller that only jumps, falls
// and follows a velocity, and a record of the animations played in place of
// the animation mixer. Both go once the agent's own parts are merged.
#pragma once

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <LinearMath/btVector3.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

class btCollisionObject;

// Placeholder for the kinematic character controller: the same jump rules
// (the can-jump flag decides, a jump without it is the double jump at 0.8 of
// the jump speed while the double-jump flag is set), gravity 29.4, terminal
// fall speed 55 and jump speed 12, and on-ground meaning a vertical velocity
// and offset of exactly 0. The ground is a ray straight down under the body;
// walls are not swept. Stepped by the physics world as an action.
class StandInCharacterController : public btActionInterface {
 public:
  // The body it moves (not owned), whose origin is the capsule's centre.
  explicit StandInCharacterController(btCollisionObject* body);

  void updateAction(btCollisionWorld* world, btScalar dt) override;
  void debugDraw(btIDebugDraw*) override {}

  void setVelocityForTimeInterval(const btVector3& velocity, btScalar interval);
  bool canJump() const { return m_canJump; }
  void jump();
  bool onGround() const { return m_verticalVelocity == 0 && m_verticalOffset == 0; }
  void setFallSpeed(btScalar speed) { m_fallSpeed = speed; }
  void setJumpSpeed(btScalar speed) { m_jumpSpeed = speed; }
  void setGravity(btScalar gravity) { m_gravity = gravity; }
  btScalar getFallSpeed() const { return m_fallSpeed; }

  bool m_canJump = true;
  bool m_doubleJumpAllowed = true;
  btScalar m_verticalVelocity = 0;
  btScalar m_verticalOffset = 0;
  btScalar m_jumpSpeed = 12.0f;
  btScalar m_fallSpeed = 55.0f;
  btScalar m_gravity = 29.4f;
  btScalar m_stepHeight = 0.35f;
  // From the capsule's centre to its lowest point: radius 0.35 plus half height 0.5.
  btScalar m_halfExtent = 0.85f;
  bool m_wasJumping = false;
  bool m_wasOnGround = false;

 private:
  btCollisionObject* body;
  btVector3 velocity{0, 0, 0};
  btScalar interval = 0;
};

// Placeholder for the animation mixer of the heroine's model: one-shot
// animations newest first, each ending after a fixed time (held on its last
// frame with auto-lock, removed without), and the set of looping ones. Every
// call is logged so that the controller's choices can be read back.
class StandInAnimations {
 public:
  struct TAction {
    std::string name;
    bool autolock = false;
    float time = 0;
    bool stopped = false;
  };

  void executeaction(const std::string& name, bool autolock);
  void blendcycle(const std::string& name);
  void clearcycle(const std::string& name);
  void stopaction(const std::string& name);
  // Advances the one-shot animations; those without auto-lock end and go.
  void update(float dt);
  float durationof(const std::string& name) const;

  // Newest first, as the mixer lists them.
  std::deque<TAction> actions;
  std::set<std::string> cycles;
  // "action NAME", "cycle NAME", "clear NAME" and "stop NAME", in call order.
  std::vector<std::string> log;
  // Seconds a one-shot animation lasts; by name, else the default.
  float defaultduration = 0.5f;
  std::map<std::string, float> durations;
};
