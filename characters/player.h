// Placeholder for the heroine's agent, which the characters issue builds: her
// body with the character flag in the physics world, her life and power-up
// marks, and the operations that the world and the contact rules call, with
// the damage window of her process impact. No model, animation or sound yet.
#pragma once

#include <memory>
#include <string>

#include "characters/aic_player.h"
#include "characters/gameagent.h"
#include "characters/heroinestandins.h"
#include "characters/kinematiccharactercontroller.h"

class TGameObj;
class TParticleSystem;

class Player : public GameAgentFSM {
 public:
  Player();

  // The controller's init and "idle"; a capsule body with the character flag,
  // added to the physics world with group 32 and mask 39; the power-down effect.
  void init() override;
  // Process impact with her whole life and flags 2.
  void die() override;
  // Damage after 1500 ms since the last, or at once with flags 2; nothing once dead.
  void processimpact(float damage, int flags) override;

  // The animations, the controller's frame, then on foot the velocity and
  // desired yaw handed to the character controller, and the power gauges.
  void updateframe(float dt);
  float getlife() const { return life; }
  float getmaxlife() const { return 100; }
  float getspecial() const { return special; }
  float getmaxspecial() const { return 100; }
  void activatepowerup() {
    powerupactive = true;
    buriedspeedfactor = 1.5f;
  }
  void deactivatepowerup() {
    powerupactive = false;
    buriedspeedfactor = 1.0f;
  }
  // Once per power-up while it is active: the controller's boost.
  void startburiedpowerup();
  // Drops the boost; once per power-up while it is active: the penalty.
  void startburiedpowerdown();
  aic_player* getplayercontroller() const { return static_cast<aic_player*>(controller.get()); }

  float life = 100;
  float special = 100;
  bool walking = true;
  bool powerupactive = false;
  bool powerupused = false;
  bool powerdownused = false;
  float buriedspeedfactor = 1.0f;
  // Millisecond clock reading of the last damage taken.
  float lastdamagetime = 0;
  // "Ketrel_powerdown", owned by the particle manager.
  TParticleSystem* powerdowneffect = nullptr;

  // ---- Stand-ins for what the heroine's controller needs of her agent,
  // until the characters work lands with the real one (player_standins.cpp).
  // Placement with the tilt of her buried form, both forms, the teleport
  // search, the special gauge, revival, the animations played through a
  // record, and the character controller over a ghost body.

  // Position (or a move by it), yaw (or a turn by it); the world matrix and
  // axes are the yaw rotation followed by the tilt rotation.
  void setpose(const D3DXVECTOR3& point, float yaw, bool relativeposition, bool relativeyaw);
  // setpose, then the body takes the same rotation and the position (or is moved by point).
  void syncbody(const D3DXVECTOR3& point, float yaw, bool relativeposition, bool relativeyaw);
  void tilt(const D3DXVECTOR3& axis, float angle);
  void cleartilt();
  // The stand-in model has no skeleton: she stays where she is.
  void snaptorootbone() {}
  // The animation's root motion added to the velocity; the stand-in has none.
  void applyrootmotion(float dt);
  // On her walking body: its origin less the capsule's radius and half height.
  void placeonbody(float yaw, bool relativeyaw);
  void setbodyvelocity(const D3DXVECTOR3& velocity, float yaw, float dt);
  void syncbodyposition();
  void setbodyorigin(const D3DXVECTOR3& origin);
  D3DXVECTOR3 getbodyorigin() const;
  void towalkingform();
  void toburiedform();
  // Her walking model is the one shown again (the physics form stays).
  void showwalkingmodel() { buriedmodelshown = false; }
  // A teleport spot under her within the teleport distance that has a
  // partner: the partner becomes the teleport target.
  bool findteleport(const D3DXVECTOR3& where);
  // The first other spot of the teleport list with the same teleport id.
  TGameObj* pairedteleport(const TGameObj* spot) const;
  void refillspecial(float current);
  void setspecial(float value);
  // In "idleburied", "walkburied", "unbury" or "backtrack".
  bool isburied() const;
  // Back to the checkpoint: "idle", its life, position, yaw and camera.
  void revive();
  void executeaction(const std::string& name, bool autolock) { animations.executeaction(name, autolock); }
  void blendcycle(const std::string& name) { animations.blendcycle(name); }
  void clearcycle(const std::string& name) { animations.clearcycle(name); }
  void stopaction(const std::string& name) { animations.stopaction(name); }
  // Init's share of the stand-ins: the character controller in the physics
  // world, both rotations identity, her effects made.
  void initstandins();
  // Takes the character controller out of the physics world.
  ~Player() override;
  // Her particle effect of that instance name, or null when she has none.
  TParticleSystem* geteffect(const std::string& name) const;

  D3DXVECTOR3 velocity{0, 0, 0};
  float desiredyaw = 0;
  D3DXVECTOR3 carrieddisplacement{0, 0, 0};
  float carriedyaw = 0;
  float teleportdistance = 1.25f;
  TGameObj* teleporttarget = nullptr;
  D3DXVECTOR3 lastattackerposition{0, 0, 0};
  std::string lasthitname;
  bool buriedmodelshown = false;
  float refillflash = 0;
  std::unique_ptr<mossvale::btKinematicCharacterController> charactercontroller;
  bool actioninworld = false;
  StandInAnimations animations;
};
