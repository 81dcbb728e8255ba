// The heroine's particle effects: 35 systems made once by her init through
// the particle manager, in a fixed order, and moved to her body and bones
// every frame. Her controller switches them on and off and restarts them by
// instance name.
#pragma once

#include <string>
#include <vector>

class Player;
class TParticleSystem;
struct TTrailCrumb;

enum TPlayerEffect {
  EFFECT_FOOTSTEPS,
  EFFECT_WALK,
  EFFECT_WALKPOLEN,
  EFFECT_WALKBURIED,
  EFFECT_BURIEDPOLEN,
  EFFECT_LANDING,
  EFFECT_DOUBLEJUMP,
  EFFECT_DOUBLEJUMP2,
  EFFECT_JUMP,
  EFFECT_BURY,
  EFFECT_BURY2,
  EFFECT_BURY3,
  EFFECT_KICKR,
  EFFECT_KICKL,
  EFFECT_KICKRDUST,
  EFFECT_KICKLDUST,
  EFFECT_KICKRGLASS,
  EFFECT_KICKLGLASS,
  EFFECT_COUNTER,
  EFFECT_DAMAGE1,
  EFFECT_DAMAGE2,
  EFFECT_UPWARD,
  EFFECT_UPWARD2,
  EFFECT_DOWNWARD,
  EFFECT_DOWNWARD2,
  EFFECT_KICKSHIELDL,
  EFFECT_KICKSHIELDR,
  EFFECT_EVASIONMOVE,
  EFFECT_FOOTR,
  EFFECT_FOOTL,
  EFFECT_TELEPORTBURY,
  EFFECT_TELEPORTUNBURY,
  EFFECT_POWERDOWN,
  EFFECT_SPECIALBAR,
  EFFECT_TRAIL,
  EFFECT_COUNT
};

struct TPlayerEffectRow {
  const char* model;
  const char* instance;
  const char* behaviour;
};

// The rows in creation order (model, instance name, behaviour kind).
extern const TPlayerEffectRow playereffectrows[EFFECT_COUNT];

class TPlayerEffects {
 public:
  // Every system through the particle manager, switched off; the footsteps
  // at the heroine's position, the others at the origin. The circles of the
  // landing, both double-jump and the jump systems turn about y.
  void create(Player& heroine);
  // Where the systems go this frame, walking or buried, then the trail.
  void place(Player& heroine, const std::vector<TTrailCrumb>& trail);
  TParticleSystem* get(TPlayerEffect effect) const { return systems[effect]; }
  // By instance name; null for a name she has no effect of.
  TParticleSystem* find(const std::string& instance) const;

 private:
  void placewalking(Player& heroine);
  void placeburied(Player& heroine);
  void placetrail(Player& heroine, const std::vector<TTrailCrumb>& trail);

  TParticleSystem* systems[EFFECT_COUNT] = {};
};
