// The dispenser's cycle: hold the statue, sink 3.7 and wake it, wait, sink a
// further 3.7 to make a new statue at the bottom spawn point, rise 7.4 with
// it, hold it; the gears, smoke and sounds follow the movement.
#include "mechanisms/aic_dispenser.h"

#include "characters/combatcensus.h"
#include "characters/minion.h"
#include "mechanisms/controllerfactory.h"
#include "render/particlesystem.h"
#include "sound/soundmanager.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"
#include "world/spawnpoint.h"

namespace {

// The drop that releases the held minion, and the whole drop of a recharge.
constexpr float releasedrop = 3.7f, rechargedrop = 7.4f;
// Speeds in units per second: releasing, sinking to recharge, rising.
constexpr float releasespeed = 1.5f, sinkspeed = 5, risespeed = 4;
// The pause after a release before a recharge may start (ms).
constexpr float waittime = 2000;
// No recharge while this many agents (the boss among them) are in the level.
constexpr size_t agentlimit = 4;

}  // namespace

aic_dispenser::aic_dispenser() {
  id = "dispenser";
  usetop = true;
  skipentryonce = true;
}

void aic_dispenser::init() {
  aicontroller::init();
  registerstate("holdminion", &aic_dispenser::holdminion);
  registerstate("liberateminion", &aic_dispenser::liberateminion);
  registerstate("wait", &aic_dispenser::wait);
  registerstate("rechargeminiondown", &aic_dispenser::rechargeminiondown);
  registerstate("rechargeminionup", &aic_dispenser::rechargeminionup);
  registerstate("jombo", &aic_dispenser::waitforcommand);
  for (TParticleSystem*& effect : effects) effect = nullptr;
  changestate("holdminion");
}

void aic_dispenser::takeresources(const TControllerResources& given) {
  for (int i = 0; i < 3; ++i) effects[i] = given.systems[i];
}

float aic_dispenser::clockms() { return static_cast<float>(now()); }

void aic_dispenser::bind() {
  const std::string top = named("-spawntop"), bottom = named("-spawnbottom");
  // A later spawn point of the same name replaces an earlier one.
  for (TSpawnPoint* spawn : CGameWorld::getinstance().spawnpoints) {
    if (spawn->name == top) topspawn = spawn;
    if (spawn->name == bottom) bottomspawn = spawn;
  }
  if (!topspawn) reportmissing(top);
  if (!bottomspawn) reportmissing(bottom);
  gear0 = findcontrollable(named("-gear00"), {"stopped", "spinningleft", "spinningright"});
  gear1 = findcontrollable(named("-gear01"), {"stopped", "spinningleft", "spinningright"});
}

void aic_dispenser::enter(const std::string& state) {
  if (state == "rechargeminiondown") {
    usetop = false;
    emissions(true);
  } else if (state == "wait") {
    emissions(false);
    waitstart = clockms();
  } else if (state == "jombo") {
    emissions(false);
  }
  CSoundManager& sound = CSoundManager::getinstance();
  if (state == "rechargeminionup") {
    sound.pausesound("Engranaje 02");
    sound.playsound("dispensador_recargando");
    gears("spinningright");
    emissions(true);
  } else if (state == "holdminion") {
    emissions(false);
    sound.pausesound("Engranaje 02");
    gears("stopped");
  } else if (state == "rechargeminiondown") {
    gears("spinningleft");
    emissions(true);
    sound.pausesound("Engranaje 02");
    sound.playsound("dispensador_recargando");
  } else if (state == "liberateminion") {
    gears("spinningleft");
    emissions(true);
    sound.playsound("dispensador_recargando");
    sound.pausesound("Engranaje 02");
  }
}

Minion* aic_dispenser::heldminion() const {
  const TSpawnPoint* spawn = usetop ? topspawn : bottomspawn;
  return spawn && !spawn->minions.empty() ? spawn->minions.back() : nullptr;
}

void aic_dispenser::emissions(bool on) {
  for (TParticleSystem* effect : effects) on ? switchon(effect) : switchoff(effect);
}

void aic_dispenser::gears(const std::string& state) {
  command(gear0, state);
  command(gear1, state);
}

void aic_dispenser::movevertically(float d, Minion* carried) {
  ControllableObject* self = object();
  // The body goes along: left behind it would be an unseen box where the
  // dispenser stood.
  self->setlocation(self->position + D3DXVECTOR3(0, d, 0), 0);
  for (ControllableObject* gear : {gear0, gear1})
    if (gear) gear->setlocation(gear->position + D3DXVECTOR3(0, d, 0), 0);
  if (carried) carried->moveandturn(carried->position + D3DXVECTOR3(0, d, 0), 0);
}

void aic_dispenser::holdminion() {
  if (CCombatCensus::getinstance().activebossid() >= 0) changestate("liberateminion");
}

void aic_dispenser::liberateminion() {
  if (progress < releasedrop) {
    bool ended = false;
    const float step = clippedstep(progress, releasedrop, releasespeed * dt, &ended);
    movevertically(-step, heldminion());
    return;
  }
  // A held minion killed on the way down is not woken.
  Minion* minion = heldminion();
  if (minion && minion->getstate() != "dead" && minion->getstate() != "disappear") minion->changestate("wakeup");
  changestate("wait");
}

void aic_dispenser::wait() {
  if (clockms() >= waitstart + waittime && CCombatCensus::getinstance().activebossid() >= 0 &&
      CGameWorld::getinstance().minions.size() < agentlimit)
    changestate("rechargeminiondown");
}

void aic_dispenser::rechargeminiondown() {
  if (progress < releasedrop) {
    bool ended = false;
    movevertically(-clippedstep(progress, releasedrop, sinkspeed * dt, &ended), nullptr);
    return;
  }
  // Only a minion made at the bottom spawn point becomes the new statue: with
  // no such point the world would hand back the last minion of its list,
  // which may be any agent, the boss included.
  if (bottomspawn) {
    CGameWorld& world = CGameWorld::getinstance();
    const int made = world.spawnminionbyname(bottomspawn);
    Minion* minion = made >= 0 && made < static_cast<int>(world.minions.size()) ? world.minions[made] : nullptr;
    if (minion && !bottomspawn->minions.empty() && bottomspawn->minions.back() == minion) {
      minion->changestate("statue");
      minion->changetexture("statue");
    } else {
      reportmissing(bottomspawn->name + " making a minion");
    }
  }
  changestate("rechargeminionup");
}

void aic_dispenser::rechargeminionup() {
  if (progress >= rechargedrop) {
    changestate("holdminion");
    waitstart = clockms();
    return;
  }
  bool ended = false;
  const float step = clippedstep(progress, rechargedrop, risespeed * dt, &ended);
  movevertically(step, heldminion());
}
