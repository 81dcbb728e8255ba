// The heroine's attacks from the air and from underground: the choice made
// from a jump (the punish of an enemy flying from a counter, else the slam),
// the slam's hang, drop and landing strike, and the upward attack that lifts
// the enemies around her at the cost of her special gauge.
#include <algorithm>
#include <cmath>

#include "cameras/cameramanager.h"
#include "characters/aic_player.h"
#include "characters/kinematiccharactercontroller.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/statenames.h"
#include "core/combatparams.h"
#include "world/gameworld.h"

namespace {

constexpr float initialbest = 10000;
// The air search grows by half for each enemy flying from a counter.
constexpr float flyerreach = 1.5f;
// The largest |angle| of the slam's target (60 degrees).
constexpr float slamcone = 1.0471976f;
// Gravity of the hang before the slam, and the normal gravity and jump speed.
constexpr float slamgravity = 784, normalgravity = 29.4f, jumpspeed = 12.0f;
constexpr float normalfallspeed = 55.0f;
// Velocity decay per update: in the air, and on landing.
constexpr float airdamping = 0.95f, landingdamping = 0.75f;
// Special gauge taken per update while the upward attack plays.
constexpr float upwardcost = 20;

bool isboss(const GameAgentFSM* enemy) { return static_cast<const Minion*>(enemy)->boss; }

}  // namespace

void aic_player::chooseairattack() {
  Player& agent = heroine();
  float radius = combatparams.aerial, best = initialbest;
  airtarget = nullptr;
  for (Minion* enemy : CGameWorld::getinstance().minions) {
    const bool flying = iscounterflystate(enemy->getstate());
    if (flying) radius *= flyerreach;
    if (!agent.isnear(enemy->position, radius) || !canairhitenemy(enemy)) continue;
    const float a = agent.angleto(enemy->position);
    if (a < best || flying) {
      airtarget = enemy;
      best = a;
    }
  }
  if (!airtarget) {
    changestate("airattackin");
    return stand();
  }
  changestate(iscounterflystate(airtarget->getstate()) ? "airpunishin" : "airattackin");
  airhit = !isboss(airtarget);
  stand();
  agent.desiredyaw = agent.yaw + best;
}

GameAgentFSM* aic_player::airslamtarget() const {
  const Player& agent = heroine();
  for (Minion* enemy : CGameWorld::getinstance().minions)
    if (canairhitenemy(enemy) && agent.isnear(enemy->position, combatparams.aerial) &&
        std::fabs(agent.angleto(enemy->position)) <= slamcone)
      return enemy;
  return nullptr;
}

void aic_player::airpunishin() {
  stand();
  if (!actionfinished()) return;
  heroine().stopaction("aerial_punish_in");
  changestate("airpunishout");
}

void aic_player::airpunishout() {
  stand();
  if (!actionfinished()) return;
  if (mossvale::btKinematicCharacterController* cc = body()) cc->setFallSpeed(normalfallspeed);
  heroine().stopaction("aerial_punish_out");
  combattime = now();
  changestate("falling");
}

// She hangs in the air: the character controller does not move her.
void aic_player::airattackin() {
  Player& agent = heroine();
  agent.walking = false;
  if (mossvale::btKinematicCharacterController* cc = body()) cc->setGravity(slamgravity);
  if (actionfinished()) {
    agent.walking = true;
    agent.stopaction("air_kick_in");
    return changestate("airattackmid");
  }
  agent.velocity *= airdamping;
  agent.desiredyaw = agent.yaw;
}

void aic_player::airattackmid() {
  Player& agent = heroine();
  mossvale::btKinematicCharacterController* cc = body();
  if (cc) {
    cc->setGravity(normalgravity);
    cc->setJumpSpeed(jumpspeed);
  }
  if (cc && cc->onGround()) {
    if (GameAgentFSM* target = airslamtarget()) {
      strikeenemy(target, "air", agent.airdamage);
      kickeffects(isboss(target), "r");
    }
    changestate("airattackout");
  }
  agent.velocity *= airdamping;
  agent.desiredyaw = agent.yaw;
}

void aic_player::airattackout() {
  Player& agent = heroine();
  if (actionfinished()) {
    agent.stopaction("air_kick_out");
    combattime = now();
    changestate("combatidle");
    restorejumps();
    return;
  }
  agent.velocity *= landingdamping;
  agent.desiredyaw = agent.yaw;
}

// Underground: she rises on the animation's root motion, then stands on foot.
void aic_player::upwardattackin() {
  Player& agent = heroine();
  stand();
  if (!actionfinished()) {
    agent.applyrootmotion(dt);
    agent.syncbody(agent.velocity * dt, 0, true, true);
    return;
  }
  agent.stopaction("upward_in");
  backonfoot();
  changestate("upwardattackmid");
}

void aic_player::upwardattackmid() {
  Player& agent = heroine();
  stand();
  if (!actionfinished()) {
    agent.setspecial(std::clamp(agent.special - upwardcost, 0.0f, Player::maxspecial));
    return;
  }
  CameraManager& cameras = CameraManager::getinstance();
  cameras.changecamera(cameras.getfootcamera(), true);
  for (Minion* enemy : CGameWorld::getinstance().minions) {
    if (!canupwardhitenemy(enemy) || !agent.isnear(enemy->position, combatparams.upwardattack)) continue;
    strikeenemy(enemy, "upward", agent.upwarddamage);
    kickeffects(false, "r");
    if (!enemy->boss) {
      enemy->restarteffect("_float_wave");
      enemy->restarteffect("_float_magic");
    }
  }
  agent.stopaction("upward_mid");
  changestate("upwardattackout");
}

void aic_player::upwardattackout() {
  stand();
  if (!actionfinished()) return;
  heroine().stopaction("upward_out");
  combattime = now();
  changestate("combatidle");
}
