// Placeholder for the minion's attacks, hit reactions and counters, which the
// fighting work builds: every such state waits for its animation and goes back
// to engaging her, "dead" stands and "disappear" has the world remove the
// minion. The strike on the buried heroine ("groundhit") is whole.
#include "cameras/cameramanager.h"
#include "characters/aic_minion.h"
#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "sound/soundmanager.h"
#include "world/gameworld.h"

namespace {

// The ground strike lands this long after it starts (ms), for this damage.
constexpr float groundstrikedelay = 600, groundstrikedamage = 5;

}  // namespace

void aic_minion::registercombatstates() {
  for (const char* state :
       {"prepareshorthit", "preparelighthit", "prepareheavyhit", "shorthit", "lighthit", "heavyhit"})
    registerstate(state, &aic_minion::fightplaceholder);
  registerstate("groundhit", &aic_minion::groundhit);
  for (const char* state :
       {"processimpact", "processcounter", "recievehit", "recievesecondhit", "recieveknockdown",
        "recieveknockdownfallin", "recieveknockdownfallout", "recieveknockwallin", "recieveknockwallout",
        "recieveairhit", "recieveairfloatinghitin", "recieveairfloatinghitout", "recieveupwardhit",
        "recievecounterlongfront", "recievecounterlongback", "recievecountershortfront", "recievecountershortback",
        "counterflylongfront", "counterflylongback", "counterflyshortfront", "counterflyshortback",
        "counterfallforwards", "counterfallbackwards", "counterthrowforwards", "counterthrowbackwards",
        "countercrashforwards", "countercrashbackwards", "getup", "deathknockdown"})
    registerstate(state, &aic_minion::fightplaceholder);
  registerstate("dead", &aic_minion::dead);
  registerstate("disappear", &aic_minion::disappear);
}

void aic_minion::combatentry(const std::string& state) {
  if (state == "groundhit") {
    CSoundManager& sound = CSoundManager::getinstance();
    sound.playsound("hit2");
    sound.playrandomsound();
    statestart = now();
  }
}

void aic_minion::fightplaceholder() {
  if (animationfinished()) engage();
  stand();
}

void aic_minion::groundhit() {
  Minion& minion = agent();
  Player* her = heroine();
  if (her && heroineburied() && now() - statestart >= groundstrikedelay) {
    CameraManager::getinstance().startshake(0.3f, 0.3f, 6, 6, 500);
    her->moveandturn(her->position, minion.angleto(her->position));
    TAttackInfo hit;
    hit.attacker = &minion;
    hit.attack = "ground";
    hit.damage = groundstrikedamage;
    her->receivehit(hit);
    minion.restarteffect("_hit_ground");
    minion.restarteffect("_hit_ground_wave");
  }
  if (animationfinished()) changestate("chaseplayer");
  stand();
}

void aic_minion::dead() { stand(); }

void aic_minion::disappear() {
  if (census->activebossid() != -1) countkill = false;
  CGameWorld::getinstance().removeminion(&agent(), countkill);
}
