// The base of every animated character of a level (the heroine, each minion
// and the boss): a placed entity with a skeletal model and its named
// animations, a body in the physics world, and the virtual operations through
// which the world, the controllers and the combat drive it.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "characters/charactercoremodel.h"
#include "characters/charactermodel.h"
#include "world/entidad3d.h"

class btCollisionObject;
class TParticleSystem;

// A hit handed to an agent.
struct TAttackInfo {
  // Only its position is read.
  const CEntidad3D* attacker = nullptr;
  // "short", "light", "heavy", "ground" from enemies; "combo-0", "combo-1",
  // "combo-2", "air", "air_floating", "upward" from the heroine.
  std::string attack;
  float damage = 0;
};

class GameAgent : public CEntidad3D {
 public:
  GameAgent();
  // Frees the body (out of the physics world first) and the primary model;
  // the core models belong to their cache.
  virtual ~GameAgent();
  GameAgent(const GameAgent&) = delete;
  GameAgent& operator=(const GameAgent&) = delete;

  virtual void init() = 0;
  // Frees the body and the primary model.
  virtual void release();
  virtual void update(float) {}
  virtual void setcontrollerowner(CEntidad3D* owner) = 0;
  virtual void die() = 0;
  virtual void receivehit(TAttackInfo hit) = 0;
  virtual void processimpact(float damage, int flags) = 0;

  // The animation operations play the current model's animations by name; a
  // name the character's list lacks is reported once and does nothing.
  // A one-shot animation with its blend times, target weight 1.
  void executeaction(const std::string& animation, bool autolock);
  // A looping animation at weight 1, blending in over its blend-in time.
  void blendcycle(const std::string& animation);
  // Fades a one-shot animation out over its blend-out time.
  void stopaction(const std::string& animation);
  // Fades a looping animation out over its blend-out time.
  void clearcycle(const std::string& animation);

  // World position of the bone; the agent's position when there is no such bone.
  D3DXVECTOR3 getboneposition(const std::string& bone) const;
  // The body's origin to the agent's position, its rotation unchanged.
  void syncbodyposition();
  // Capsule radius plus half height of the body's shape along its up axis;
  // 0 without a capsule body.
  float bodycentreheight() const;
  // Inside a pass the caller has begun: nothing when invisible or outside the
  // current camera's frustum; otherwise "glow_level", "character_scale" and
  // the current model's draw with the world matrix.
  void render();
  // The corners of a world-space box that holds the model render draws, in
  // its current pose; false when the model gives no such bound.
  bool drawncorners(D3DXVECTOR3 corners[8]) const;
  // The script method "changetexture", reported on the console.
  void changetexture(const std::string& skin);

  // Owned, with its shape.
  btCollisionObject* body = nullptr;
  // From the core-model cache.
  CCharacterCoreModel* primarycoremodel = nullptr;
  std::unique_ptr<CCharacterModel> primarymodel;
  float scale = 1.0f;
  // The form shown and animated: the primary one but for the heroine buried.
  CCharacterCoreModel* currentcoremodel = nullptr;
  CCharacterModel* currentmodel = nullptr;
  // The heroine's desired velocity; a minion's displacement of this frame.
  D3DXVECTOR3 velocity{0, 0, 0};
  float desiredyaw = 0;
  // What a moving platform under the agent did in the last frame.
  D3DXVECTOR3 carrieddisplacement{0, 0, 0};
  float carriedyaw = 0;
  // Owned by the particle manager.
  TParticleSystem* footstepeffect = nullptr;

 protected:
  // The record of the name in the current core model, reporting a missing one once.
  const TAnimInfo* findanimation(const std::string& animation);
  // Frees the body and its shape, taking it out of the physics world first.
  static void freebody(btCollisionObject* body);

 private:
  std::set<std::string> unknownanimations;
};
