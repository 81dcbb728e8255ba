// The minion's blows: winding up the short, light and heavy attacks, landing
// each once on entering its strike state (the strike test, which the boss's
// controller shares), and the ground strike against the buried heroine.
#include "cameras/cameramanager.h"
#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "sound/soundmanager.h"

namespace {

// The strike reaches this far beyond the attack's radius.
constexpr float strikemargin = 0.5f;
// The length of the strike's cone.
constexpr float strikelength = 100;
// The ground strike lands this long after it starts (ms), for this damage.
constexpr float groundstrikedelay = 600, groundstrikedamage = 5;

// One strike: its kind, radius and damage of the record and agent, its cone's
// full angle, and the effects restarted when it lands.
struct TStrike {
  const char* state;
  const char* kind;
  float aic_minion::*radius;
  float cone;
  float Minion::*damage;
  const char* effects[2];
};

const TStrike strikes[] = {
    {"shorthit", "short", &aic_minion::shortradius, 1.5707964f, &Minion::shortdamage, {"_hit_kick", "_hit_kick_wave"}},
    {"lighthit", "light", &aic_minion::lightradius, 1.5707964f, &Minion::lightdamage, {"_hit_punch", "_hit_punch_wave"}},
    {"heavyhit", "heavy", &aic_minion::heavyradius, 2.0943952f, &Minion::heavydamage, {"_hit_ground", nullptr}},
};

}  // namespace

void aic_minion::registerattackstates() {
  registerstate("prepareshorthit", &aic_minion::preparehit);
  registerstate("preparelighthit", &aic_minion::preparehit);
  registerstate("prepareheavyhit", &aic_minion::prepareheavyhit);
  for (const char* state : {"shorthit", "lighthit", "heavyhit"}) registerstate(state, &aic_minion::strikehandler);
  registerstate("groundhit", &aic_minion::groundhit);
}

bool aic_minion::deliverhit(const std::string& kind, float radius, float cone, float damage) {
  Player* her = heroine();
  if (!her || !playercanbehit()) return false;
  Minion& minion = agent();
  if (!minion.isnear(her->position, radius + strikemargin) || !minion.isinviewcone(her->position, cone, strikelength))
    return false;
  TAttackInfo hit;
  hit.attacker = &minion;
  hit.attack = kind;
  hit.damage = damage;
  her->receivehit(hit);
  return true;
}

// The strike of the state being entered, once; a blow that misses is not retried.
void aic_minion::strike(const std::string& state) {
  const Minion& minion = agent();
  for (const TStrike& s : strikes) {
    if (state != s.state) continue;
    if (deliverhit(s.kind, this->*s.radius, s.cone, minion.*s.damage)) strikeeffects(s.kind);
  }
}

void aic_minion::strikeeffects(const std::string& kind) {
  for (const TStrike& s : strikes)
    if (kind == s.kind)
      for (const char* effect : s.effects)
        if (effect) agent().restarteffect(effect);
}

// The heavy blow's ground effects and sound come whether it lands or not.
void aic_minion::enterheavyhit(const std::string& state) {
  CSoundManager::getinstance().playsound("minion_heavy_hit");
  agent().restarteffect("_hit_ground2");
  agent().restarteffect("_hit_ground_wave");
  strike(state);
}

void aic_minion::preparehit() {
  if (animationfinished()) {
    restorebody();
    changestate(current == "prepareshorthit" ? "shorthit" : "lighthit");
  }
  stand();
}

void aic_minion::prepareheavyhit() {
  if (animationfinished()) {
    restorebody();
    shake(0, 0.2f, 0, 7, 350);
    changestate("heavyhit");
  }
  stand();
}

void aic_minion::strikehandler() {
  if (animationfinished()) engage();
  stand();
}

void aic_minion::groundhit() { groundstrike(groundstrikedamage); }

void aic_minion::groundstrike(float damage) {
  Minion& minion = agent();
  Player* her = heroine();
  if (her && heroineburied() && now() - statestart >= groundstrikedelay) {
    shake(0.3f, 0.3f, 6, 6, 500);
    her->moveandturn(her->position, minion.angleto(her->position));
    TAttackInfo hit;
    hit.attacker = &minion;
    hit.attack = "ground";
    hit.damage = damage;
    her->receivehit(hit);
    minion.restarteffect("_hit_ground");
    minion.restarteffect("_hit_ground_wave");
  }
  if (animationfinished()) changestate("chaseplayer");
  stand();
}

void aic_minion::shake(float z, float up, float zspeed, float upspeed, float ms) {
  CameraManager::getinstance().startshake(z, up, zspeed, upspeed, ms);
}
