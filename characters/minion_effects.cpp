// The minion's 24 particle effects: made at init with their names, models and
// behaviours, and each frame set on the bones they belong to.

#include "characters/minion.h"
#include "core/numbertext.h"
#include "render/particlemanager.h"

namespace {

// One row per effect. The suffix is both the tail of the system's instance name, joined to the
// minion's own name, and the key that effect() searches by, so no two rows may share one.
struct TEffectRow {
  const char* suffix;
  const char* model;
  const char* behaviour;
};

// In the order of the effects array.
const TEffectRow effecttable[Minion::effectcount] = {
    {"_vapor", "m_vapor", "common"},
    {"_hit_arm", "m_arm_smoke", "circular"},
    {"_hit_punch", "spherical_spark2", "spherical"},
    {"_hit_kick", "spherical_spark2", "spherical"},
    {"_hit_ground", "m_hit_ground", "common"},
    {"_hit_ground2", "m_hit_ground2", "circular"},
    {"_hit_punch_wave", "m_hit_wave", "common"},
    {"_hit_kick_wave", "m_hit_wave", "common"},
    {"_hit_ground_wave", "m_hit_wave", "common"},
    {"crash_spark", "spherical_spark", "spherical"},
    {"_crash_glass", "spherical_glass", "spherical"},
    {"_damage_wall", "m_hit_ground2", "circular"},
    {"_float_wave", "m_float_wave", "common"},
    {"_float_magic", "m_float_magic", "circular"},
    {"_float_dust", "m_float_dust", "common"},
    {"_death1", "m_death_spark_small", "common"},
    {"_death2", "m_death_fragments", "common"},
    {"_death3", "m_death_spark_big", "spherical"},
    {"_death4", "m_death_smoke", "common"},
    {"_death5", "m_death_face", "common"},
    {"_death6", "m_death_wave", "common"},
    {"_death7", "m_death_spark_big2", "common"},
    {"_shield", "m_shield", "common"},
    {"_shield2", "m_shield2", "common"},
};

// Indices into the table, for the placement below.
enum {
  // These follow the table row by row. A row inserted or moved without the same change here would
  // put effects on the wrong bones.
  VAPOR, HIT_ARM, HIT_PUNCH, HIT_KICK, HIT_GROUND, HIT_GROUND2, HIT_PUNCH_WAVE, HIT_KICK_WAVE, HIT_GROUND_WAVE,
  // DEATH1 comes out as 15, so DEATH5 is 19 and DEATH7 is 21. SHIELD then counts on to 22 and
  // SHIELD2 to 23, the last row.
  CRASH_SPARK, CRASH_GLASS, DAMAGE_WALL, FLOAT_WAVE, FLOAT_MAGIC, FLOAT_DUST, DEATH1, DEATH5 = DEATH1 + 4,
  DEATH7 = DEATH1 + 6, SHIELD, SHIELD2
};

// How far ahead of the minion the punch lands and the ground is struck, and
// how high above the floor the ground effects start.
constexpr float punchreach = 1.5f, groundreach = 2.0f, groundheight = 0.25f, groundheight2 = 0.15f;
// The death face rises above the spine.
constexpr float deathfaceheight = 2.0f;

// Unlike moveto, makes no translate call: only the origin changes. An empty slot is skipped.
void setorigin(TParticleSystem* system, const D3DXVECTOR3& at) {
  if (system) system->origin = at;
}

// Carries the live particles along with the origin.
void moveto(TParticleSystem* system, const D3DXVECTOR3& at) {
  if (!system) return;
  // The step has to be taken before the origin is overwritten, or it would be zero. From (1,0,0)
  // to (1,0,2) the particles shift by (0,0,2).
  D3DXVECTOR3 d = at - system->origin;
  system->translate(d.x, d.y, d.z);
  system->origin = at;
}

void setdirection(TParticleSystem* system, const D3DXVECTOR3& d) {
  if (system) system->setdirection(d);
}

void setaxis(TParticleSystem* system, const D3DXVECTOR3& a) {
  if (system) system->setaxis(a);
}

}  // namespace

const std::array<const char*, Minion::effectcount>& Minion::effectsuffixes() {
  // Filled from the table on the first call and kept for the rest of the program, so the returned
  // reference stays valid.
  static const std::array<const char*, effectcount> suffixes = [] {
    std::array<const char*, effectcount> s{};
    for (size_t i = 0; i < effectcount; ++i) s[i] = effecttable[i].suffix;
    return s;
  }();
  return suffixes;
}

// The minion's name must be set before this, as it becomes part of each instance name. The systems
// start at the world origin until placeeffects moves them.
void Minion::createeffects() {
  TParticleManager& particles = TParticleManager::getinstance();
  const D3DXVECTOR3 zero(0, 0, 0);
  for (size_t i = 0; i < effectcount; ++i)
    effects[i] = particles.createsystem(name + effecttable[i].suffix, effecttable[i].model, zero, zero, false,
                                        effecttable[i].behaviour);
}

// A linear search by exact spelling. Null comes back for an unknown suffix, so callers must test
// the result.
TParticleSystem* Minion::effect(const std::string& suffix) const {
  for (size_t i = 0; i < effectcount; ++i)
    if (suffix == effecttable[i].suffix) return effects[i];
  return nullptr;
}

void Minion::restarteffect(const std::string& suffix) {
  if (TParticleSystem* system = effect(suffix)) system->restart();
}

// Only clears the emitting flag. The system keeps its slot, so restarteffect can still find it.
void Minion::stopeffect(const std::string& suffix) {
  if (TParticleSystem* system = effect(suffix)) system->emitting = false;
}

// Reads position, axes and bones as they stand, so the minion's pose has to be up to date before
// the call.
void Minion::placeeffects() {
  const D3DXVECTOR3 P = position, U = up, F = front;
  D3DXVECTOR3 R;
  // Normalized into a copy, leaving the member alone. up and front are used as they are, so the
  // offsets below are true distances only while those two have unit length.
  D3DXVec3Normalize(&R, &right);
  const D3DXVECTOR3 neck = getboneposition("Bip03 Neck"), arm = getboneposition("Bip03 L UpperArm");
  const D3DXVECTOR3 spine1 = getboneposition("Bip03 Spine1"), foot = getboneposition("Bip03 R Foot");
  const D3DXVECTOR3 root = getboneposition("minion"), spine = getboneposition("Bip03 Spine");

  setorigin(effects[VAPOR], neck);
  setorigin(effects[HIT_ARM], arm);
  setaxis(effects[HIT_ARM], R);
  // With spine1 at (0,1,0) and front (0,0,1) the origin is (0,1,1.5).
  setorigin(effects[HIT_PUNCH], spine1 + punchreach * F);
  setdirection(effects[HIT_PUNCH], F);
  setorigin(effects[HIT_KICK], foot);
  setdirection(effects[HIT_KICK], F);
  setorigin(effects[HIT_GROUND], P + groundreach * F + groundheight * U);
  setorigin(effects[HIT_GROUND2], P + groundreach * F + groundheight2 * U);
  setorigin(effects[HIT_PUNCH_WAVE], spine1 + punchreach * F);
  setorigin(effects[HIT_KICK_WAVE], foot);
  setorigin(effects[HIT_GROUND_WAVE], P + groundreach * F + groundheight * U);
  // The float wave and the two shields use moveto, so their live particles travel with the root.
  // The other effects get a new origin only.
  moveto(effects[FLOAT_WAVE], root);
  setorigin(effects[CRASH_SPARK], root);
  setorigin(effects[CRASH_GLASS], root);
  setorigin(effects[DAMAGE_WALL], spine1);
  setaxis(effects[DAMAGE_WALL], F);
  setorigin(effects[FLOAT_MAGIC], root - U);
  setdirection(effects[FLOAT_MAGIC], U);
  setorigin(effects[FLOAT_DUST], root);
  // The loop covers DEATH5 as well, so the raised origin on the next line must come after it or it
  // would be overwritten.
  for (int i = DEATH1; i <= DEATH7; ++i) setorigin(effects[i], spine);
  setorigin(effects[DEATH5], spine + deathfaceheight * U);
  moveto(effects[SHIELD], root);
  moveto(effects[SHIELD2], root);
}
