/*
 * Creates the heroine's particle systems from a fixed table and moves them with her body each
 * frame. A row's index ties everything together: it is the enum value, the slot in systems and the
 * way find gets from a name to a pointer. create has to run first; until then the slots are null,
 * and the placing helpers skip null ones. place then chooses one set of positions by whether she
 * walks, and handles the trail in both cases. Positions come from her pose and bones, so these
 * must be settled for the frame before the call.
 */
#include "characters/playereffects.h"

#include <cstring>

#include "characters/aic_player.h"
#include "characters/player.h"
#include "render/particlemanager.h"

// Row i must describe enum value i: row 0 is the footsteps, row 1 the walking dust. A new effect
// needs its row at the same place in both lists. A row left out would still compile, shifting the
// later ones and leaving null names at the end.
const TPlayerEffectRow playereffectrows[EFFECT_COUNT] = {
    {"pisadas", "pasos_Ketrel", "common"},
    {"blow_dust", "Ketrel_walk", "common"},
    {"blow_polen", "Ketrel_walk_polen", "common"},
    {"circular_rock2", "Ketrel_walk_buried", "circular"},
    {"blow_polen2", "Ketrel_buried_polen", "common"},
    {"circular_dust", "Ketrel_landing", "circular"},
    {"circular_cloud", "Ketrel_doublejump", "circular"},
    {"u_dj_leaves_jump", "Ketrel_doublejump2", "circular"},
    {"circular_cloud", "Ketrel_jump", "circular"},
    {"pop_rock", "Ketrel_bury", "common"},
    {"circular_dust", "Ketrel_bury2", "circular"},
    {"circular_rock", "Ketrel_bury3", "circular"},
    {"spherical_spark", "Ketrel_kick_r", "spherical"},
    {"spherical_spark", "Ketrel_kick_l", "spherical"},
    {"circular_dust", "Ketrel_kick_r_dust", "circular"},
    {"circular_dust", "Ketrel_kick_l_dust", "circular"},
    {"spherical_glass", "Ketrel_kick_r_glass", "common"},
    {"spherical_glass", "Ketrel_kick_l_glass", "common"},
    {"counter_wave", "Ketrel_counter", "common"},
    {"u_damage_leaves", "Ketrel_damage1", "spherical"},
    {"u_damage_leaves2", "Ketrel_damage2", "spherical"},
    {"u_upward", "Ketrel_upward", "common"},
    {"u_upward2", "Ketrel_upward2", "circular"},
    {"u_downward", "Ketrel_downward", "common"},
    {"m_hit_ground2", "Ketrel_downward2", "circular"},
    // Both shield rows ask for one instance name: they share one system.
    {"u_hit_shield", "Ketrel_kick_r_shield", "common"},
    {"u_hit_shield", "Ketrel_kick_r_shield", "common"},
    {"spherical_polen", "Ketrel_evasion_move", "spherical"},
    {"air_cut", "Ketrel_foot_r", "common"},
    {"air_cut", "Ketrel_foot_l", "common"},
    {"Ketrel_teleport_flower_bury", "Ketrel_teleport_flower_bury", "common"},
    {"Ketrel_teleport_flower_unbury", "Ketrel_teleport_flower_unbury", "common"},
    {"u_pd_vapor", "Ketrel_powerdown", "common"},
    {"special_bar_glow", "Ketrel_specialbar_thigh_r", "common"},
    {"backtrack_points", "backtrack_points", "common"},
};

namespace {

// How far above its crumb a trail particle stands, along the crumb's up vector.
constexpr float TRAIL_LIFT = 0.3f;

// Changes the origin alone, without the shift of live particles that moveto makes.
void origin(TParticleSystem* s, const D3DXVECTOR3& at) {
  if (s) s->origin = at;
}

// The system and its live particles travel to the target.
void moveto(TParticleSystem* s, const D3DXVECTOR3& at) {
  if (!s) return;
  // Measured before the origin is overwritten: from (1,0,0) to (4,0,2) the shift is (3,0,2).
  D3DXVECTOR3 d = at - s->origin;
  s->translate(d.x, d.y, d.z);
  s->origin = at;
}

void direction(TParticleSystem* s, const D3DXVECTOR3& d) {
  if (s) s->setdirection(d);
}

}  // namespace

void TPlayerEffects::create(Player& heroine) {
  TParticleManager& manager = TParticleManager::getinstance();
  for (int i = 0; i < EFFECT_COUNT; ++i) {
    const TPlayerEffectRow& row = playereffectrows[i];
    // place never moves the footsteps, so they are not tied to her body each frame like the rest.
    D3DXVECTOR3 at = i == EFFECT_FOOTSTEPS ? heroine.position : D3DXVECTOR3(0, 0, 0);
    systems[i] = manager.createsystem(row.instance, row.model, at, D3DXVECTOR3(0, 0, 0), false, row.behaviour);
  }
  for (TPlayerEffect e : {EFFECT_LANDING, EFFECT_DOUBLEJUMP, EFFECT_DOUBLEJUMP2, EFFECT_JUMP})
    if (systems[e]) systems[e]->setaxis(D3DXVECTOR3(0, 1, 0));
  // Hands out the same pointer, not a second system; through it the footsteps can be reached
  // without a search by name.
  heroine.footstepeffect = systems[EFFECT_FOOTSTEPS];
}

TParticleSystem* TPlayerEffects::find(const std::string& instance) const {
  // The first row with the name wins. The shared shield name therefore gives the left shield's
  // slot. A known name still gives null if its system was not created.
  for (int i = 0; i < EFFECT_COUNT; ++i)
    if (instance == playereffectrows[i].instance) return systems[i];
  return nullptr;
}

void TPlayerEffects::place(Player& heroine, const std::vector<TTrailCrumb>& trail) {
  // Systems the chosen branch does not list stay where they last were, such as the buried walk's
  // rocks while she is on foot.
  if (heroine.walking)
    placewalking(heroine);
  else
    placeburied(heroine);
  placetrail(heroine, trail);
}

void TPlayerEffects::placewalking(Player& h) {
  // Offsets run along her own axes, so they lean and turn with her. Upright at y 2, the landing
  // dust stands at 1.9 and the double-jump cloud at 2.9.
  const D3DXVECTOR3 P = h.position, U = h.up, F = h.front;
  auto B = [&](const char* bone) { return h.getboneposition(bone); };
  TParticleSystem** s = systems;
  origin(s[EFFECT_LANDING], P - 0.1f * U);
  origin(s[EFFECT_DOUBLEJUMP], P + 0.9f * U);
  origin(s[EFFECT_DOUBLEJUMP2], B("Ketrel"));
  origin(s[EFFECT_JUMP], P + 0.1f * U);
  origin(s[EFFECT_BURY], P);
  origin(s[EFFECT_BURY2], P);
  origin(s[EFFECT_BURY3], P + 0.15f * U);
  origin(s[EFFECT_WALK], P - 0.1f * U);
  origin(s[EFFECT_WALKPOLEN], B("Bip01 Flor03"));
  origin(s[EFFECT_COUNTER], B("Bip01 Spine2") + F);
  origin(s[EFFECT_DAMAGE1], B("Bip01 Flor"));
  // Both damage effects point behind her on foot; in the buried form the first points forward
  // instead.
  direction(s[EFFECT_DAMAGE1], -F);
  origin(s[EFFECT_DAMAGE2], B("Bip01 Flor"));
  direction(s[EFFECT_DAMAGE2], -F);
  // The upward and downward effects move with their live particles, so they stay in front of her
  // as she travels. Their second systems only have the origin moved.
  moveto(s[EFFECT_UPWARD], P + F);
  origin(s[EFFECT_UPWARD2], P + F);
  direction(s[EFFECT_UPWARD2], D3DXVECTOR3(0, 1, 0));
  moveto(s[EFFECT_DOWNWARD], P + F);
  origin(s[EFFECT_DOWNWARD2], P + F);
  // One system twice: it ends each frame at the right toe.
  origin(s[EFFECT_KICKSHIELDL], B("Bip01 L Toe1"));
  direction(s[EFFECT_KICKSHIELDL], F);
  origin(s[EFFECT_KICKSHIELDR], B("Bip01 R Toe1"));
  direction(s[EFFECT_KICKSHIELDR], F);
  origin(s[EFFECT_EVASIONMOVE], B("Bip01 Flor03"));
  origin(s[EFFECT_KICKL], B("Bip01 L Toe1"));
  direction(s[EFFECT_KICKL], F);
  origin(s[EFFECT_KICKR], B("Bip01 R Toe1"));
  direction(s[EFFECT_KICKR], F);
  origin(s[EFFECT_KICKRDUST], B("Bip01 R Toe1"));
  direction(s[EFFECT_KICKRDUST], -F);
  origin(s[EFFECT_KICKLDUST], B("Bip01 L Toe1"));
  direction(s[EFFECT_KICKLDUST], -F);
  origin(s[EFFECT_KICKRGLASS], B("Bip01 R Toe1"));
  origin(s[EFFECT_KICKLGLASS], B("Bip01 L Toe1"));
  origin(s[EFFECT_FOOTR], B("Bip01 R Toe1"));
  origin(s[EFFECT_FOOTL], B("Bip01 L Toe1"));
  origin(s[EFFECT_TELEPORTUNBURY], P);
  origin(s[EFFECT_TELEPORTBURY], P + 0.5f * U);
  origin(s[EFFECT_SPECIALBAR], B("Bip01 Spine2"));
}

void TPlayerEffects::placeburied(Player& h) {
  const D3DXVECTOR3 P = h.position, U = h.up, F = h.front;
  // The buried form uses this one bone for pollen, damage, power-down and gauge glow, so it is
  // looked up once.
  const D3DXVECTOR3 flower = h.getboneposition("Bone02");
  TParticleSystem** s = systems;
  origin(s[EFFECT_BURY], P);
  origin(s[EFFECT_BURY2], P);
  origin(s[EFFECT_BURY3], P + 0.15f * U);
  // Behind her by 0.4, so the rocks rise in her wake.
  origin(s[EFFECT_WALKBURIED], P - 0.4f * F);
  origin(s[EFFECT_BURIEDPOLEN], flower + 0.2f * U);
  origin(s[EFFECT_DAMAGE1], flower);
  direction(s[EFFECT_DAMAGE1], F);
  origin(s[EFFECT_DAMAGE2], flower);
  direction(s[EFFECT_DAMAGE2], -F);
  moveto(s[EFFECT_POWERDOWN], flower);
  origin(s[EFFECT_SPECIALBAR], flower);
}

// The trail shows while she is buried without the power-up: one particle
// stands at each crumb, lifted off the ground along the crumb's up vector.
void TPlayerEffects::placetrail(Player& h, const std::vector<TTrailCrumb>& trail) {
  TParticleSystem* s = systems[EFFECT_TRAIL];
  if (!s || !s->model) return;
  // Emission stops but particles already out are left to finish. This test comes before the
  // walking one, so with the power-up active they are not cut short on foot either.
  if (h.powerupactive) {
    s->emitting = false;
    return;
  }
  if (h.walking) {
    s->emitting = false;
    // On foot the trail goes at once, rather than fading out.
    for (TParticle& p : *s) p.end();
    return;
  }
  s->emitting = true;
  // One new particle per crumb ensures there are enough, even if the earlier ones have died. The
  // loop below then pins the first ones to the crumbs and ends the surplus: with 5 crumbs and 5
  // particles left from before, up to 10 exist, 5 are placed and the others ended.
  for (size_t i = 0; i < trail.size(); ++i) s->emit();
  for (size_t i = 0; i < s->size(); ++i) {
    TParticle& p = (*s)[i];
    if (i < trail.size()) p.position = trail[i].position + TRAIL_LIFT * trail[i].up;
    else p.end();
  }
}
