// The heroine's fighting on foot: the attack chain of three with its targets,
// the counter with its search for an enemy winding up and its four outcomes,
// evasion, the hits and damage she takes, and her death and revival.
#include <algorithm>
#include <cmath>

#include "app/inputmanager.h"  // the numbered input actions
#include "characters/aic_player.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "core/combatparams.h"
#include "render/device.h"
#include "sound/soundmanager.h"
#include "world/gameworld.h"

namespace {

// The start of every search for the enemy at the smallest angle.
constexpr float initialbest = 10000;
// A counter reaches this far beyond the enemy's attack radius.
constexpr float counterreach = 0.5f;
// From this long after entering "counter", evade may cancel it (ms).
constexpr uint32_t counterevasiondelay = 1000;
// The face-counter turns at this rate (rad/s) until she faces within 1 degree.
constexpr float facecounterrate = 40, facedangle = 0.017453292f;
// The push-back of "receivedamage": speed (units/s), total, duration (ms).
constexpr float pushspeed = 25, pushtotal = 1.0f;
constexpr uint32_t pushtime = 500;
// After the last damage: black from this long, revival from this long (ms).
constexpr uint32_t deathfade = 2000, revivaldelay = 3000;

bool isboss(const GameAgentFSM* enemy) { return static_cast<const Minion*>(enemy)->boss; }

const std::vector<Minion*>& enemies() { return CGameWorld::getinstance().minions; }

}  // namespace

void aic_player::strikeenemy(GameAgentFSM* enemy, const std::string& name, float damage) {
  TAttackInfo hit;
  hit.attacker = &heroine();
  hit.attack = name;
  hit.damage = damage;
  enemy->receivehit(hit);
}

// side is "r" or "l", the foot that kicks.
void aic_player::kickeffects(bool boss, const char* side) {
  const std::string kick = std::string("Ketrel_kick_") + side;
  if (boss) {
    effectrestart("Ketrel_kick_r_shield");
  } else {
    effectrestart(kick);
    effectrestart(kick + "_dust");
  }
  effectrestart(kick + "_glass");
}

bool aic_player::evasionrequested() {
  if (!held(ACTION_EVADE)) return false;
  if (moving()) {
    readmoveintent();
    turntowards(targetyaw, 5 * turnrate);
  }
  changestate("evasion_in");
  return true;
}

bool aic_player::endtocombatidle(const std::string& animation) {
  if (!actionfinished()) return false;
  heroine().stopaction(animation);
  combattime = now();
  changestate("combatidle");
  return true;
}

// The chain.

void aic_player::attackin() {
  Player& agent = heroine();
  if (pressed(ACTION_ATTACK)) attackqueued = true;
  attackhit = false;
  stand();
  if (!actionfinished()) return;
  const TComboStep step = agent.combos.count(combostep) ? agent.combos.at(combostep) : TComboStep();
  agent.stopaction(step.in);
  const std::string name = "combo-" + std::to_string(combostep);
  if (combostep < 2) {
    // One target: the enemy in reach at the smallest angle from her facing.
    GameAgentFSM* target = nullptr;
    float best = initialbest, angle = 0;
    for (Minion* enemy : enemies()) {
      if (!canhitenemy(enemy) || !agent.isnear(enemy->position, step.range)) continue;
      const float a = agent.angleto(enemy->position);
      if (std::fabs(a) > step.halfangle || !(std::fabs(a) < best)) continue;
      target = enemy;
      best = std::fabs(a);
      angle = a;
    }
    if (target) {
      agent.desiredyaw = agent.yaw + angle;
      strikeenemy(target, name, step.damage);
      kickeffects(isboss(target), "r");
      attackhit = !isboss(target);
    }
  } else {
    // The sweep: every enemy in reach in front of her, the boss only shown its shield.
    bool any = false, boss = false;
    for (Minion* enemy : enemies()) {
      if (!canhitenemy(enemy) || !agent.isnear(enemy->position, step.range) || !agent.isinfront(enemy->position))
        continue;
      any = true;
      if (isboss(enemy))
        boss = true;
      else
        strikeenemy(enemy, name, step.damage);
    }
    if (any && boss) {
      effectrestart("Ketrel_kick_r_shield");
      effectrestart("Ketrel_kick_l_glass");
      attackhit = false;
    } else if (any) {
      kickeffects(false, "l");
      attackhit = true;
    }
  }
  changestate("attackmid");
}

void aic_player::attackmid() {
  Player& agent = heroine();
  if (pressed(ACTION_COUNTER)) return changestate("counter");
  if (evasionrequested()) return;
  if (moving()) {
    readmoveintent();
    turntowards(targetyaw, 2 * turnrate);
  }
  if (pressed(ACTION_ATTACK)) attackqueued = true;
  agent.velocity = D3DXVECTOR3(0, 0, 0);
  if (!actionfinished()) return;
  agent.stopaction(currentanim);
  if (attackqueued && combostep < static_cast<int>(agent.combos.size()) - 1) {
    ++combostep;
    changestate("attackin");
  } else {
    changestate("attackout");
  }
  attackqueued = false;
}

void aic_player::attackout() {
  if (combostep == 2 && pressed(ACTION_COUNTER)) return changestate("counter");
  if (combostep < 2 && evasionrequested()) return;
  stand();
  if (!actionfinished()) return;
  heroine().stopaction(currentanim);
  combostep = 0;
  combattime = now();
  changestate("combatidle");
}

// The counter.

void aic_player::counter() {
  Player& agent = heroine();
  if (endtocombatidle("counter")) return;
  if (counterwindow) {
    counterwindow = false;
    // The enemy winding up within reach at the smallest signed angle.
    GameAgentFSM* found = nullptr;
    float best = initialbest;
    for (Minion* enemy : enemies()) {
      if (isboss(enemy) || !enemyprepareshit(enemy)) continue;
      const float radius =
          (enemy->getstate() == "prepareshorthit" ? combatparams.shortattack : combatparams.lightattack) + counterreach;
      if (!agent.isnear(enemy->position, radius)) continue;
      const float a = agent.angleto(enemy->position);
      if (a < best) {
        best = a;
        found = enemy;
      }
    }
    if (found) {
      counterenemy = found;
      counterdone = false;
      changestate("preparecountersuccess");
    }
  } else if (elapsed(counterstart, counterevasiondelay) && evasionrequested()) {
    return;
  }
  stand();
}

void aic_player::preparecountersuccess() {
  Player& agent = heroine();
  counterenemy = liveenemy(counterenemy);
  if (!counterenemy) {
    stand();
    return changestate("idle");
  }
  agent.velocity = D3DXVECTOR3(0, 0, 0);
  agent.desiredyaw = agent.yaw + agent.angleto(counterenemy->position);
  const std::string state = counterenemy->getstate();
  const bool front = counterenemy->isinfront(CGameWorld::getinstance().roomcenter);
  if (state == "preparelighthit")
    changestate(front ? "countersuccesslongfront" : "countersuccesslongback");
  else if (state == "prepareshorthit")
    changestate(front ? "countersuccessshortback" : "countersuccessshortfront");
  else
    changestate("idle");
}

void aic_player::countersuccess() {
  stand();
  if (actionfinished()) {
    combattime = now();
    return changestate("combatidle");
  }
  if (counterdone) return;
  counterdone = true;
  if (GameAgentFSM* enemy = liveenemy(counterenemy)) static_cast<Minion*>(enemy)->receivecounter("");
}

// Entered by scripts: she turns to the nearest enemy winding up and counters
// once she faces it; with none she counters at once.
void aic_player::facecounter() {
  Player& agent = heroine();
  GameAgentFSM* target = nullptr;
  float nearest = 0;
  for (Minion* enemy : enemies()) {
    if (!enemyprepareshit(enemy)) continue;
    const D3DXVECTOR3 d = enemy->position - agent.position;
    const float distance = D3DXVec3Length(&d);
    if (!target || distance < nearest) {
      target = enemy;
      nearest = distance;
    }
  }
  if (!target || agent.iswithinangle(target->position, facedangle)) {
    stand();
    return changestate("counter");
  }
  const float step = facecounterrate * dt;
  agent.velocity = D3DXVECTOR3(0, 0, 0);
  agent.desiredyaw = agent.yaw + std::clamp(agent.angleto(target->position), -step, step);
}

// Hits.

void aic_player::processimpact() {
  Player& agent = heroine();
  if (agent.getlife() <= 0) {
    agent.lastdamagetime = now();
    if (agent.walking) return changestate("dead");
    // Buried she comes up first and dies at the end of "unburying".
    damagedout = true;
    return changestate("unbury");
  }
  if (agent.lasthitname == "heavy") {
    agent.velocity = D3DXVECTOR3(0, 0, 0);
    agent.desiredyaw = agent.yaw + agent.angleto(agent.lastattackerposition);
    CSoundManager::getinstance().playsound("Ketrel_knockdown1");
    return changestate("receiveknockdown");
  }
  if (agent.lasthitname == "ground") return;
  changestate("receivehit");
  stand();
}

// "receivehit" and "receiveknockdown". A hit taken underground (in the
// teleport flight) plays no reaction and leaves her there, in "idleburied".
void aic_player::receivehit() {
  stand();
  if (heroine().walking) {
    endtocombatidle(currentanim);
    return;
  }
  if (actionfinished()) changestate("idleburied");
}

void aic_player::receivedamage() {
  Player& agent = heroine();
  if (!elapsed(pushstart, pushtime)) {
    if (pushdistance <= pushtotal) {
      agent.velocity = -agent.front * pushspeed * dt;
      agent.desiredyaw = agent.yaw;
      pushdistance += pushspeed * dt;
    } else {
      stand();
    }
    return;
  }
  const std::string before = getpreviousstates().empty() ? std::string() : getpreviousstates().back();
  const bool onfoot = agent.walking || isteleportstate() || before == "unbury" || before == "unburying" ||
                      before == "upwardattackin";
  changestate(onfoot ? "idle" : "idleburied");
}

void aic_player::evasionin() {
  stand();
  if (!actionfinished()) return;
  heroine().stopaction("evasion_in");
  changestate("evasion_out");
}

void aic_player::evasionout() {
  stand();
  endtocombatidle("evasion_out");
}

// Black from 2 s after the last damage; from 3 s, once the death animation
// has ended (or none plays), she revives at the checkpoint.
void aic_player::dead() {
  Player& agent = heroine();
  const uint32_t t = agent.lastdamagetime;
  if (elapsed(t, deathfade)) settargetluminosity(-1.0f);
  if (actionfinished() && elapsed(t, revivaldelay)) {
    agent.stopaction("death");
    agent.revive();
    settargetluminosity(0);
    return;
  }
  stand();
}
