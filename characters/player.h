// Placeholder for the heroine's agent, which the characters issue builds: her
// body with the character flag in the physics world, her life and power-up
// marks, and the operations that the world and the contact rules call, with
// the damage window of her process impact. No model, animation or sound yet.
#pragma once

#include "characters/aic_player.h"
#include "characters/gameagent.h"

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

  void setpose(const D3DXVECTOR3& point, float yaw, bool relativeposition, bool relativeyaw);
  // The controller's frame.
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
};
