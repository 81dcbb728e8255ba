// Empties what a scene load leaves behind, in the scene and in the managers it
// hands things to, as the level's unload does; for tests and fuzz targets that
// load scenes without loading a whole level.
#pragma once

#include "render/lightmanager.h"
#include "render/particlemanager.h"
#include "scripting/scriptmanager.h"
#include "world/gameworld.h"
#include "world/scenegrid.h"
#include "world/scenemanager.h"
#include "world/spawnpoint.h"

inline void clearscene() {
  CSceneManager::getinstance().clear();
  CScriptManager::getinstance().clear();
  TLightManager::getinstance().clear();
  TParticleManager::getinstance().clear();
  CGameWorld& world = CGameWorld::getinstance();
  for (TSpawnPoint* spawn : world.spawnpoints) delete spawn;
  world.spawnpoints.clear();
  world.playerspawns.clear();
  delete world.terraingrid;
  delete world.navigationgrid;
  world.terraingrid = world.navigationgrid = nullptr;
}
