// Minions and the boss at the level's spawn points: at load for every point
// not held back, and during play for the minion dispenser.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "core/crand.h"
#include "characters/aic_boss.h"
#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "scripting/scriptmanager.h"
#include "world/gameworld.h"
#include "world/spawnpoint.h"
#include "world/tracker.h"

void CGameWorld::spawnminions() {
  for (TSpawnPoint* spawn : spawnpoints) {
    if (spawn->noinit) continue;
    Minion* minion = makeminion(*spawn);
    if (spawn->dispen) {
      minion->changestate("statue");
      minion->changetexture("statue");
    }
  }
}

Minion* CGameWorld::makeminion(TSpawnPoint& spawn) {
  const TTracker* source = nullptr;
  if (spawn.tracker != "no") {
    auto it = scripts->trackers.find(spawn.tracker);
    if (it != scripts->trackers.end()) source = it->second;
  }
  aicontroller* controller;
  if (source) {
    // The minion patrols a copy of its own, started at a random knot.
    auto* path = new TTracker(spawn.tracker);
    int n = source->getknotcount();
    for (int i = 0; i < n; ++i) path->addknot(source->getknot(i));
    if (n >= 2) {
      int start = crand() % (n - 1) - 1;
      if (start >= 0 && start < n - 1) path->setcurrentindex(start);
    }
    controller = spawn.boss ? new aic_boss(path) : new aic_minion(path);
  } else {
    controller = spawn.boss ? new aic_boss() : new aic_minion();
  }
  auto* minion = new Minion(minioncount++);
  minion->setaicontroller(controller);
  minion->boss = spawn.boss;
  minion->init();
  minion->setposition(spawn.position, spawn.yaw, false, false);
  minion->spawnyaw = spawn.yaw;
  minions.push_back(minion);
  spawn.minions.push_back(minion);
  return minion;
}

int CGameWorld::spawnminion(int index) {
  if (index < 0 || index >= static_cast<int>(spawnpoints.size())) return static_cast<int>(minions.size()) - 1;
  makeminion(*spawnpoints[index]);
  int made = static_cast<int>(minions.size()) - 1;
  addminionbody(made);
  return made;
}

int CGameWorld::spawnminionbyname(const TSpawnPoint* spawn) {
  for (size_t i = 0; spawn && i < spawnpoints.size(); ++i)
    if (spawnpoints[i]->name == spawn->name) return spawnminion(static_cast<int>(i));
  return static_cast<int>(minions.size()) - 1;
}

void CGameWorld::removeminion(Minion* minion, bool countkill) {
  if (std::find(removalqueue.begin(), removalqueue.end(), minion) != removalqueue.end()) return;
  removalqueue.push_back(minion);
  if (countkill) ++kills;
}

void CGameWorld::deletequeuedminions() {
  for (Minion* minion : removalqueue) {
    auto it = std::find(minions.begin(), minions.end(), minion);
    if (it == minions.end()) continue;
    minions.erase(it);
    forgetminion(minion);
    delete minion;
  }
  removalqueue.clear();
}

// Nothing may point at a deleted minion: its body leaves the physics world and
// its spawn point no longer lists it.
void CGameWorld::forgetminion(Minion* minion) {
  removefromphysics(minion->body);
  for (TSpawnPoint* spawn : spawnpoints) {
    auto& made = spawn->minions;
    made.erase(std::remove(made.begin(), made.end(), minion), made.end());
  }
}
