// The vapour jet's two phases, timed from the phase start with strictly later
// tests. The body leaves the physics world only when it is in it and returns
// only when it is out, so a script's "inactive" during the blow or an unhide
// during the rest never adds it twice.
#include "mechanisms/aic_vapor.h"

#include "mechanisms/controllerfactory.h"
#include "sound/soundmanager.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"

namespace {

// The blow: the jets stop after 2.9 s and the body goes at 3.2 s.
constexpr uint32_t JETS_OFF_MS = 2900;
constexpr uint32_t BLOW_MS = 3200;
// The rest: the jets start after 2.9 s and the body returns at 3.5 s.
constexpr uint32_t JETS_ON_MS = 2900;
constexpr uint32_t REST_MS = 3500;
// The body's collision group and mask in the world: every group but its own.
constexpr int VAPOUR_GROUP = 2;
constexpr int VAPOUR_MASK = -3;

}  // namespace

aic_vapor::aic_vapor() { id = "vapor"; }

void aic_vapor::init() {
  aicontroller::init();
  registerstate("idle", &aic_vapor::waitforcommand);
  registerstate("inactive", &aic_vapor::inactive);
  registerstate("active", &aic_vapor::active);
  object()->setvisible(false);
  phasestart = now();
  for (TParticleSystem*& j : jets) j = nullptr;
  changestate("idle");
}

void aic_vapor::takeresources(const TControllerResources& given) {
  for (int i = 0; i < 3; ++i)
    if (given.systems[i]) jets[i] = given.systems[i];
  changestate("active");
}

void aic_vapor::active() {
  if (since(phasestart) > JETS_OFF_MS)
    for (TParticleSystem* j : jets) switchoff(j);
  if (!(since(phasestart) > BLOW_MS)) return;
  CGameWorld::getinstance().removefromphysics(object()->getbody());
  phasestart = now();
  CSoundManager::getinstance().pausesound("vapor");
  changestate("inactive");
}

void aic_vapor::inactive() {
  if (since(phasestart) > JETS_ON_MS)
    for (TParticleSystem* j : jets) switchon(j);
  if (!(since(phasestart) > REST_MS)) return;
  CGameWorld::getinstance().addtophysics(object()->getbody(), VAPOUR_GROUP, VAPOUR_MASK);
  phasestart = now();
  CSoundManager::getinstance().playsound("vapor");
  changestate("active");
}
