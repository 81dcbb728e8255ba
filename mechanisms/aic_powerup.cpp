// The power-up: its systems "powerup<N>_1" to "_4" at the object's position;
// "idle" restarts the first three, "inactive" (the contact rules' change when
// she takes it) the pick-up burst, and the next frame goes back to "idle".
// Only the visible flag hides the object: its body stays in the world to be touched.
#include "mechanisms/aic_powerup.h"

#include "render/particlemanager.h"
#include "render/particlesystem.h"
#include "world/controllableobject.h"

namespace {

// The systems' models, by their suffix _1 to _4; the last is the pick-up burst.
const char* const POWERUP_MODELS[4] = {"powerup", "powerup2", "powerup3", "powerup_pickup"};

}  // namespace

aic_powerup::aic_powerup(int n) : index(n) { id = "powerup"; }

void aic_powerup::init() {
  aicontroller::init();
  registerstate("idle", &aic_powerup::waitforcommand);
  registerstate("inactive", &aic_powerup::backtoidle);
  object()->setvisible(false);
  for (int i = 0; i < 4; ++i) {
    const std::string name = "powerup" + std::to_string(index) + "_" + std::to_string(i + 1);
    systems[i] = TParticleManager::getinstance().createsystem(name, POWERUP_MODELS[i], D3DXVECTOR3(0, 0, 0),
                                                              D3DXVECTOR3(0, 0, 0), false, "common");
    if (systems[i]) systems[i]->origin = object()->position;
  }
  changestate("idle");
}

void aic_powerup::enter(const std::string& state) {
  if (state == "idle")
    for (int i = 0; i < 3; ++i) restart(systems[i]);
  if (state == "inactive") restart(systems[3]);
}
