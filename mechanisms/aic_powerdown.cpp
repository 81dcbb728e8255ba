// The power-down: "powerdown<N>_1" (vapour) and "powerdown<N>_2" (rock, on a
// circle about the object's up axis) at the object's position; "active"
// restarts both, "inactive" switches both off. Only the visible flag hides it.
#include "mechanisms/aic_powerdown.h"

#include "render/particlemanager.h"
#include "render/particlesystem.h"
#include "world/controllableobject.h"

aic_powerdown::aic_powerdown(int n) : index(n) { id = "powerdown"; }

void aic_powerdown::init() {
  aicontroller::init();
  registerstate("active", &aic_powerdown::waitforcommand);
  registerstate("inactive", &aic_powerdown::waitforcommand);
  TGameObj* o = object();
  o->setvisible(false);
  TParticleManager& particles = TParticleManager::getinstance();
  const std::string prefix = "powerdown" + std::to_string(index);
  systems[0] = particles.createsystem(prefix + "_1", "powerdown_vapor", o->position, D3DXVECTOR3(0, 0, 0), false,
                                      "common");
  systems[1] = particles.createsystem(prefix + "_2", "pop_rock", o->position, D3DXVECTOR3(0, 0, 0), false, "circular");
  if (systems[1]) systems[1]->setaxis(o->up);
  changestate("active");
}

void aic_powerdown::enter(const std::string& state) {
  for (TParticleSystem* s : systems) {
    if (state == "active") restart(s);
    if (state == "inactive") switchoff(s);
  }
}
