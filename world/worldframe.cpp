// One frame of a running level, in its fixed order.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>

#include "core/crand.h"
#include "app/gsengine.h"  // the level index and its kill milestones
#include "app/inputmanager.h"  // the mouse offsets the cameras read
#include "cameras/cameramanager.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "characters/weaponmanager.h"
#include "platform/timer.h"
#include "render/device.h"
#include "render/hudmanager.h"
#include "render/lightmanager.h"
#include "render/particlemanager.h"
#include "scripting/scriptmanager.h"
#include "world/gameworld.h"

namespace {

// A frame longer than this many steps loses simulated time instead of taking longer.
constexpr int maxsubsteps = 7;

}  // namespace

void CGameWorld::update(float dt) {
  if (!isloaded()) return;
  frametime = dt;
  if (isrunning()) {
    step("CWeaponManager::update", [&] { weapons->update(dt); });
    levelclock += dt;
    step("stepSimulation", [&] { dynamicsworld->stepSimulation(frametime, maxsubsteps, physicsstep); });
    step("CameraManager::update", [&] { cameras->update(dt); });
    step("CScriptManager::update", [&] { scripts->update(dt); });
    step("Player::updateframe", [&] {
      if (!heroine) return;
      if (heroine->currentmodel) heroine->currentmodel->update(dt);
      heroine->updateframe(dt);
    });
    step("Minion::update", [&] {
      std::sort(minions.begin(), minions.end(), std::less<Minion*>());
      for (Minion* minion : minions) {
        minion->update(dt);
        if (minion->currentmodel) minion->currentmodel->update(dt);
      }
    });
    step("CGameWorld::deletequeuedminions", [&] { deletequeuedminions(); });
    step("CGameWorld::checkkillmilestones", [&] { checkkillmilestones(); });
    step("TLightManager::update", [&] { lights->update(dt); });
    step("CGameWorld::updateglow", [&] { updateglow(); });
    step("easing", [&] { easeworldlook(); });
  }
  if (input) {
    mousedeltas[0] = input->dx;
    mousedeltas[1] = input->dy;
  }
  step("CHudManager::update", [&] { hud->update(); });
  step("TParticleSystem::step", [&] {
    for (TParticleSystem* system : particles->systems) system->step(dt);
  });
}

void CGameWorld::checkkillmilestones() {
  GSEngine& engine = GSEngine::getinstance();
  int level = engine.level;
  if (level < 1 || level > static_cast<int>(engine.milestones.size())) return;
  // Every milestone reached fires, in order, so two kills in one frame cannot
  // step over one; each fires once per visit of the level.
  auto& table = engine.milestones[level - 1];
  while (!table.empty() && table.begin()->first <= kills) {
    std::string function = table.begin()->second;
    table.erase(table.begin());
    scripts->callfunction(SCRIPT_PLAINCALL, function);
  }
}

void CGameWorld::easeworldlook() {
  if (tuning.fogstart >= tuning.fogend) tuning.fogstart = tuning.fogend - 0.05f;
  uint32_t now = timeGetTime();
  // The difference of two readings stays right across the clock's wrap.
  if (now - lastcornerjitter > 50) {
    tuning.cornersstrength = (crand() * (1.0f / 32767) - 0.5f) * tuning.cornersstrengthjitter +
                             tuning.cornersstrengthbase;
    lastcornerjitter = timeGetTime();
  }
  auto ease = [](D3DXVECTOR3& colour, const D3DXVECTOR3& target) {
    approachvector(&colour, target.x, target.y, target.z, 0.1f);
  };
  ease(tuning.fogcolor, tuning.fogtarget);
  ease(tuning.glowfogcolor, tuning.glowfogtarget);
  ease(tuning.ambientcolor, tuning.ambienttarget);
}
