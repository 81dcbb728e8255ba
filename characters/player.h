// The heroine's agent. Two forms: on foot (character "Ketrel", moved by the
// kinematic character controller through a ghost body) and buried (character
// "Ketrel_flower", a small body that her controller places underground). Her
// controller hands her a velocity and a desired yaw every frame; her frame
// update adds the root motion of her animation, rides the platform under her
// and turns her. She takes hits and damage, dies and comes back at the
// checkpoint, and keeps her life, special and power gauges.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "characters/aic_player.h"
#include "characters/gameagentfsm.h"
#include "characters/playereffects.h"

class btCollisionObject;
class btPairCachingGhostObject;
class TGameObj;
namespace mossvale {
class btKinematicCharacterController;
}

// One step of her chained attack.
struct TComboStep {
  std::string in, mid, out;
  float damage = 0;
  // Metres.
  float range = 0;
  // Radians.
  float halfangle = 0;
};

class Player : public GameAgentFSM {
 public:
  static constexpr float maxlife = 100;
  static constexpr float maxspecial = 100;
  // Two damages closer than this are one.
  static constexpr uint32_t damagewindowms = 1500;
  // Capsule radius plus half height of her walking body.
  static constexpr float bodyheight = 0.85f;
  // Physics groups and masks of her bodies.
  static constexpr int group = 32;
  static constexpr int firstmask = 39;
  static constexpr int mask = 35;

  Player();
  ~Player() override;

  // Both forms, her bodies, the character controller, her effects.
  void init() override;
  void die() override;
  void receivehit(TAttackInfo hit) override;
  void processimpact(float damage, int flags) override;

  // Once per frame, after her model's animation update.
  void updateframe(float dt);

  // Placement (her controller and the world).
  void setpose(const D3DXVECTOR3& point, float yaw, bool relativeposition, bool relativeyaw);
  void tilt(const D3DXVECTOR3& axis, float angle);
  void cleartilt();
  void snaptorootbone();
  void syncbody(const D3DXVECTOR3& point, float yaw, bool relativeposition, bool relativeyaw);
  void placeonbody(float yaw, bool relativeyaw);
  // Her body where she stands: the walking capsule standing on the floor at
  // her feet (its centre a capsule radius plus half height above them along
  // her up vector), the buried sphere at her feet.
  void placebody();
  void setbodyvelocity(const D3DXVECTOR3& velocity, float yaw, float dt);
  void towalkingform();
  void toburiedform();
  // The walking body is the one in use.
  bool inwalkingbody() const;

  // The ground probe: carried motion of a moving platform under her.
  void probeground();
  // The carried motion of an object that moved by displacement and turned by
  // angle about its up axis in its last update, for her position.
  void carrymotion(const CEntidad3D& object, const D3DXVECTOR3& displacement, float angle);
  void applyrootmotion(float dt);

  // A teleport spot under her within the teleport distance of position with
  // a partner; the partner becomes the teleport target.
  bool findteleport(const D3DXVECTOR3& position);
  // The first other spot of the script manager's teleport list with the same id.
  TGameObj* pairedteleport(const TGameObj* spot) const;

  void refillspecial(float current);
  void setspecial(float value);
  void startburiedpowerup();
  void startburiedpowerdown();

  // Script methods of "Player"; the getters report on the console every call.
  float getlife() const;
  float getmaxlife() const;
  float getspecial() const;
  float getmaxspecial() const;
  void setlife(float value);
  int getenemieskilled() const;
  void resetenemieskilled();
  void settracker(const std::string& tracker, int passes);
  void revive();
  void activatepowerup();
  void deactivatepowerup();
  void setburiedspeed(float factor);
  void setburiedrotspeed(float value);
  void setpowerupspeed(float value);
  void setteleportdistance(float value);
  bool isburied() const;

  aic_player* getplayercontroller() const { return static_cast<aic_player*>(controller.get()); }
  mossvale::btKinematicCharacterController* getcharactercontroller() const { return charactercontroller; }
  TParticleSystem* effect(TPlayerEffect e) const { return effects.get(e); }
  TParticleSystem* geteffect(const std::string& instance) const { return effects.find(instance); }
  const D3DXQUATERNION& getyawrotation() const { return yawrotation; }
  const D3DXQUATERNION& gettiltrotation() const { return tiltrotation; }

  CCharacterCoreModel* buriedcoremodel = nullptr;
  std::unique_ptr<CCharacterModel> buriedmodel;
  float life = maxlife;
  float special = maxspecial;
  float upwarddamage = 30;
  float airdamage = 20;
  float airfloatingdamage = 50;
  int32_t enemieskilled = 0;
  float teleportdistance = 5.0f;
  // 1 after damage, fading: the renderer's radial blur.
  float damageflash = 0;
  // 1 after a special refill, fading: the renderer's green corners.
  float refillflash = 0;
  D3DXVECTOR3 lastattackerposition{0, 0, 0};
  std::string lasthitname;
  TGameObj* teleporttarget = nullptr;
  bool powerupactive = false;
  bool powerupused = false;
  bool powerdownused = false;
  float buriedspeedfactor = 1.0f;
  bool walking = true;
  // Millisecond clock reading of the last damage taken.
  uint32_t lastdamagetime = 0;
  std::map<int, TComboStep> combos;

 private:
  void makebodies();
  void buildcombos();
  void updategauges(float dt);
  // Adds the body to the physics world as hers, with the given mask.
  void addtoworld(btCollisionObject* which, int withmask);
  void removefromworld(btCollisionObject* which);
  void addaction();
  void removeaction();

  TPlayerEffects effects;
  mossvale::btKinematicCharacterController* charactercontroller = nullptr;
  btPairCachingGhostObject* walkingbody = nullptr;
  btCollisionObject* buriedbody = nullptr;
  bool actioninworld = false;
  D3DXQUATERNION yawrotation;
  D3DXQUATERNION tiltrotation;
};
