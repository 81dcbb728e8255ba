// The boss's record and state table, its changes of state with their sounds,
// animations and entry actions, its movement, its decisions and its strike.
#include "characters/aic_boss.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "characters/calmixer.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "core/combatparams.h"
#include "core/crand.h"
#include "scripting/camerascript.h"
#include "sound/soundmanager.h"
#include "world/gameworld.h"

namespace {

// Special gauge rewards: the boss's death, a minion crashing into it.
constexpr float deathreward = 100, crashreward = 25;
// Agents closer than this push the boss away at this speed (units/s).
constexpr float separationdistance = 2.61f, separationspeed = 1.5f;
// A strike reaches this far beyond its radius.
constexpr float strikereach = 0.3f;
// One chance in these of attacking at the hub, of the heavy attack.
constexpr int attackchance = 3, heavychance = 3;

}  // namespace

aic_boss::aic_boss() = default;

aic_boss::aic_boss(TTracker* patrol) : aic_minion(patrol) { path->setpasses(1); }

// The states are registered and census is set before the closing changestate, which enters the
// first state by the same route as later ones and so records it in the census too.
void aic_boss::init() {
  aicontroller::init();
  readtuning();
  initstate = "disabled";
  rewarddead = deathreward;
  rewardcrash = crashreward;
  census = &CCombatCensus::getinstance();

  // Several names share a handler. What sets disabled, idle and celebratevictory apart comes from
  // changestate: the first starts no animation, the second a loop, the third a one-shot with a
  // sound and another texture.
  registerstate("statue", &aic_boss::nothing);
  registerstate("wakeup", &aic_boss::wakeup);
  registerstate("disabled", &aic_boss::still);
  registerstate("idle", &aic_boss::still);
  registerstate("idlepassive", &aic_boss::idlepassive);
  registerstate("wander", &aic_boss::wanderhandler);
  registerstate("faceplayer", &aic_boss::faceplayer);
  registerstate("chaseplayer", &aic_boss::chaseplayer);
  registerstate("seekburiedplayer", &aic_boss::seekburiedplayer);
  registerstate("gotoattack", &aic_boss::gotoattack);
  registerstate("attitude", &aic_boss::attitude);
  registerstate("prepareshorthit", &aic_boss::preparehit);
  registerstate("preparelighthit", &aic_boss::preparehit);
  registerstate("prepareheavyhit", &aic_boss::prepareheavyhit);
  registerstate("shorthit", &aic_boss::strikehandler);
  registerstate("lighthit", &aic_boss::strikehandler);
  registerstate("heavyhit", &aic_boss::strikehandler);
  registerstate("groundhit", &aic_boss::groundhit);
  registerstate("crash", &aic_boss::crash);
  registerstate("getup", &aic_boss::getup);
  registerstate("deathknockdown", &aic_boss::deathknockdown);
  registerstate("predead", &aic_boss::predead);
  registerstate("dead", &aic_boss::dead);
  registerstate("disappear", &aic_boss::disappear);
  registerstate("celebratevictory", &aic_boss::still);
  registerstate("clippingdecorator", &aic_boss::nothing);

  Minion& boss = agent();
  boss.changetexture("boss_angry");
  boss.glowon = true;
  changestate(initstate);
}

// The base class learns of the new state last, so entry runs while current still names the state
// being left. Nothing tests for re-entering the current state: that repeats the sound and the
// entry actions, while an unchanged animation runs on. state is a copy, so a caller may pass a
// member such as initstate.
void aic_boss::changestate(std::string state) {
  const std::string left = current;
  if (isstatein(state, {"celebratevictory", "shorthit", "groundhit", "lighthit", "heavyhit"}))
    CSoundManager::getinstance().playsound("boss_hit_miss");
  playbossanimation(state);
  entry(state, left);
  Minion& boss = agent();
  if (census) census->update(boss.getid(), boss.position, boss.yaw, state);
  aicontroller::changestate(state);
}

void aic_boss::playbossanimation(const std::string& state) {
  // The looping states, some with the animation of another state.
  struct TLoop {
    const char* state;
    const char* animation;
  };
  static const TLoop loops[] = {
      {"idle", "combatidle"},   {"idlepassive", "idlepassive"}, {"wander", "wander"},
      {"faceplayer", "faceplayer"}, {"chaseplayer", "wander"}, {"seekburiedplayer", "wander"},
      {"gotoattack", "gotoattack"}, {"gotowait", "gotowait"}, {"orbitright", "orbitright"},
      {"orbitleft", "orbitleft"}, {"combatidle", "combatidle"}, {"dead", "dead"},
  };
  // The one-shot states, "crash" with the animation of an air hit.
  static const TLoop oneshots[] = {
      {"wakeup", "wakeup"},
      {"attitude", "attitude"},
      {"prepareshorthit", "prepareshorthit"},
      {"preparelighthit", "preparelighthit"},
      {"prepareheavyhit", "prepareheavyhit"},
      {"shorthit", "shorthit"},
      {"lighthit", "lighthit"},
      {"heavyhit", "heavyhit"},
      {"deathknockdown", "deathknockdown"},
      {"predead", "predead"},
      {"getup", "getup"},
      {"celebratevictory", "celebratevictory"},
      {"groundhit", "groundhit"},
      {"crash", "recieveairhit"},
  };
  // The tables share no state, so at most one pointer is set. With neither set, the running
  // animation and currentanim are kept.
  const TLoop* loop = nullptr;
  const TLoop* oneshot = nullptr;
  for (const TLoop& l : loops)
    if (state == l.state) loop = &l;
  for (const TLoop& o : oneshots)
    if (state == o.state) oneshot = &o;
  // "statue", "disabled", "disappear" and "clippingdecorator" start nothing.
  if (!loop && !oneshot) return;

  Minion& boss = agent();
  const std::string previousanim = currentanim;
  currentanim = animationof(loop ? loop->animation : oneshot->animation);
  // Going from wander to chaseplayer asks for "wander" both times, so the cycle runs on instead of
  // restarting.
  if (currentanim == previousanim) return;
  if (!previousanim.empty() && previousanim != "processimpact") {
    // currentanim doesn't record whether the old animation was an action or a cycle, so both are
    // ended.
    boss.stopaction(previousanim);
    boss.clearcycle(previousanim);
  }
  if (currentanim.empty()) return;
  if (loop)
    boss.blendcycle(currentanim);
  else
    boss.executeaction(currentanim, true);
}

// Runs the one-time actions of a change of state. The test on the state being left stands apart,
// so leaving disabled starts the shield whatever follows; after it, at most one branch runs for
// the new state.
void aic_boss::entry(const std::string& state, const std::string& left) {
  Minion& boss = agent();
  CSoundManager& sound = CSoundManager::getinstance();
  // The shield shows from the moment the boss wakes.
  if (left == "disabled") {
    boss.restarteffect("_shield");
    boss.restarteffect("_shield2");
  }
  if (isstatein(state, {"gotoattack", "groundhit", "wakeup"})) {
    // Of the branches here, those for gotoattack, groundhit, wakeup, heavyhit, dead and
    // deathknockdown restart this clock; the others don't set it.
    statestart = now();
  } else if (state == "preparelighthit") {
    boss.restarteffect("_hit_arm");
  } else if (isstatein(state, {"shorthit", "lighthit", "heavyhit"})) {
    if (state == "heavyhit") {
      boss.restarteffect("_hit_ground2");
      boss.restarteffect("_hit_ground_wave");
      statestart = now();
    }
    // The hit is decided once, on entering the strike, and by attackkind rather than by state, so
    // the two have to agree.
    striketest();
  } else if (state == "predead") {
    // The free camera, the player keeping control.
    changecamera("free", true);
  } else if (state == "dead") {
    sound.playsound("boss_death");
    for (int i = 1; i <= 7; ++i) boss.restarteffect("_death" + std::to_string(i));
    removebody();
    boss.visible = false;
    shake(0.05f, 0.05f, 2, 2, 350);
    reward(rewarddead);
    statestart = now();
  } else if (state == "deathknockdown") {
    sound.playsound("hit_to_knockdown");
    boss.changetexture("boss_weak");
    shake(0.13f, 0.13f, 3, 3, 700);
    boss.stopeffect("_shield");
    boss.stopeffect("_shield2");
    statestart = now();
  } else if (state == "seekburiedplayer") {
    startsearch();
  } else if (state == "celebratevictory") {
    boss.changetexture("statue");
  } else if (state == "crash") {
    sound.playsound("hit2");
    // Life stops at 0: 10 less a crashdamage of 30 gives 0, not -20. The reward is paid either
    // way.
    boss.setlife(std::max(boss.getlife() - crashdamage, 0.0f));
    reward(rewardcrash);
  } else if (state == "getup") {
    boss.changetexture("boss_angry");
  }
}

// displacement is an amount for this frame, not a rate, which is why the push away from other
// minions is scaled by dt before it is added.
void aic_boss::move(const D3DXVECTOR3& displacement, float turn) {
  Minion& boss = agent();
  boss.velocity = displacement;
  boss.desiredyaw = boss.yaw + turn;
  speed = separationspeed * dt;
  D3DXVECTOR3 sum(0, 0, 0);
  for (const Minion* other : CGameWorld::getinstance().minions) {
    if (other == &boss || !boss.isnear(other->position, separationdistance)) continue;
    // Height is ignored. Minions 2 units off along x and 1 along z sum to (-2, 0, -1). Only the
    // direction counts: at dt 0.02 the push is 0.03 units, here about (-0.027, 0, -0.013).
    sum.x -= other->position.x - boss.position.x;
    sum.z -= other->position.z - boss.position.z;
  }
  const float length = D3DXVec3Length(&sum);
  // The sum is zero when no minion is near or when opposite neighbours cancel; there is then no
  // direction to divide out.
  if (length > 0) boss.velocity += speed * (sum / length);
  // While awake the room centre follows the boss, and with it the counter
  // camera, her counter's direction and the minions' choice of attack.
  if (current != "disabled") {
    D3DXVECTOR3 body = boss.position;
    if (boss.body) {
      const btVector3& o = boss.body->getWorldTransform().getOrigin();
      body = D3DXVECTOR3(o.x(), o.y(), o.z());
    }
    CGameWorld::getinstance().roomcenter = body + displacement;
  }
}

// Decisions.

void aic_boss::attackhub() {
  if (crand() % attackchance == 0) chooseattack();
  stand();
}

// Tested when an attack is chosen and again when it strikes, so she escapes a strike by being in a
// state outside this list at that moment.
bool aic_boss::playercanbehitbyboss() const {
  return isstatein(heroinestate(), {"idle", "combatidle", "walk", "turning", "landingv", "landingf", "landinghard",
                                    "evasion_in", "evasion_out", "counter", "airpunishin", "airpunishout"});
}

// Heavy has one chance in three, and short and light split the other two, so each comes to about a
// third. When she can't be hit, attackkind keeps its value and the boss only stands.
void aic_boss::chooseattack() {
  if (playercanbehitbyboss()) {
    if (crand() % heavychance == 0)
      attackkind = "heavy";
    else
      attackkind = crand() % 2 == 0 ? "short" : "light";
    changestate("gotoattack");
  }
  stand();
}

void aic_boss::striketest() {
  Player* her = heroine();
  if (!her || !playercanbehitbyboss()) return;
  Minion& boss = agent();
  // The short values are the default, so any attackkind other than light or heavy strikes with
  // them.
  float radius = shortradius, damage = boss.shortdamage;
  if (attackkind == "light") {
    radius = lightradius;
    damage = boss.lightdamage;
  } else if (attackkind == "heavy") {
    radius = heavyradius;
    damage = boss.heavydamage;
  }
  // She must be both in reach and in front; with a radius of 2 the reach is 2.3. Otherwise neither
  // the damage nor the strike effects happen.
  if (!boss.isnear(her->position, radius + strikereach) || !boss.isinfront(her->position)) return;
  TAttackInfo hit;
  hit.attacker = &boss;
  hit.attack = attackkind;
  hit.damage = damage;
  her->receivehit(hit);
  strikeeffects(attackkind);
}

// Asks the census for each state in turn and stops at the first one found, a result of 0 or more.
// init must have run, since census is used here without the null test that changestate makes.
bool aic_boss::minionbeingcountered() const {
  for (const char* state : {"recievecounterlongfront", "recievecounterlongback", "recievecountershortfront",
                            "recievecountershortback", "counterthrowforwards", "counterthrowbackwards"})
    if (census->firstinstate(state) >= 0) return true;
  return false;
}
