#include "world/scenemanager.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "core/debugprint.h"
#include "app/gsengine.h"  // the level index names the scene file
#include "core/numbertext.h"
#include "render/lightmanager.h"
#include "render/logicmeshmanager.h"
#include "render/meshmanager.h"
#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/gameobj.h"
#include "world/gameworld.h"
#include "world/logicobj.h"
#include "world/scenegrid.h"

CSceneManager& CSceneManager::getinstance() {
  static CSceneManager instance;
  return instance;
}

// A level still loaded when the process ends is left to the process's end:
// the caches and the world that clear would call may already be gone.
CSceneManager::~CSceneManager() = default;

const std::map<std::string, CSceneManager::TElementHandler>& CSceneManager::handlers() {
  static const std::map<std::string, TElementHandler> table = {
      {"scene", &CSceneManager::onscene},
      {"object", &CSceneManager::onobject},
      {"mat", &CSceneManager::onmat},
      {"boundings", &CSceneManager::onboundings},
      {"logicobject", &CSceneManager::onlogicobject},
      {"navobject", &CSceneManager::onnavobject},
      {"controller", &CSceneManager::oncontroller},
      {"triggerbox", &CSceneManager::ontriggerbox},
      {"tracker", &CSceneManager::ontracker},
      {"knot", &CSceneManager::onknot},
      {"camline", &CSceneManager::oncamline},
      {"particle_system", &CSceneManager::onparticlesystem},
      {"spawn", &CSceneManager::onspawn},
      {"player_spawn", &CSceneManager::onplayerspawn},
      {"room_center", &CSceneManager::onroomcenter},
      {"light", &CSceneManager::onlight},
  };
  return table;
}

void CSceneManager::load() {
  loadfile(".\\data\\level" + itos(GSEngine::getinstance().level) + "\\scene.xml");
}

void CSceneManager::loadfile(const std::string& scenepath) {
  path = scenepath;
  reports.clear();
  currentobject = nullptr;
  currentcamline = -1;
  currenttracker.clear();
  currentparentkind.clear();
  droplist.clear();
  deletelist.clear();
  powerups = powerdowns = 0;
  scenestarted = sceneended = false;
  // The parser prints its own error, which names the file.
  const bool parsed = parsefile(path);
  if (!parsed) reports.push_back(error.empty() ? "cannot be read" : error);
  // A file cut off or broken before the end of "scene" still gets its grids
  // and its object map pruned, so the level is whole as far as it was read.
  if (!sceneended) finishscene();
  // Only a whole scene writes the lights back: one cut short would write the
  // lights it did not reach at the origin.
  if (parsed && scenestarted) TLightManager::getinstance().save();
  currentobject = nullptr;
  currentgbuffertechnique.clear();
  currentcompositetechnique.clear();
}

void CSceneManager::report(const std::string& text) {
  reports.push_back(text);
  debugprint("Scene " + path + ": " + text + "\n");
}

void CSceneManager::startelement(const std::string& name, const CXMLAttributes& attributes) {
  auto handler = handlers().find(name);
  if (handler != handlers().end()) (this->*handler->second)(attributes);
}

void CSceneManager::endelement(const std::string& name) {
  if (name == "object") {
    currentobject = nullptr;
  } else if (name == "scene") {
    finishscene();
  }
}

void CSceneManager::onscene(const CXMLAttributes& a) {
  scenestarted = true;
  scenecenter = a.getvector3("center");
  scenelength = a.getfloat("length", 0);
  scenewidth = a.getfloat("width", 0);
}

void CSceneManager::finishscene() {
  sceneended = true;
  CGameWorld& world = CGameWorld::getinstance();
  D3DXVECTOR3 low(scenecenter.x - scenelength / 2, scenecenter.y, scenecenter.z - scenewidth / 2);
  D3DXVECTOR3 high(scenecenter.x + scenelength / 2, scenecenter.y, scenecenter.z + scenewidth / 2);
  delete world.terraingrid;
  delete world.navigationgrid;
  world.terraingrid = new TSceneGrid(low, high, logicobjectsof(terrain));
  world.navigationgrid = new TSceneGrid(low, high, logicobjectsof(navigation));

  for (TGameObj* object : droplist) unmap(object);
  droplist.clear();
  for (TGameObj* object : deletelist) deleteobject(object);
  deletelist.clear();
}

void CSceneManager::unmap(TGameObj* object) {
  auto entry = objects.find(object->name);
  if (entry != objects.end() && entry->second == object) objects.erase(entry);
}

void CSceneManager::deleteobject(TGameObj* object) {
  // An object may be on the delete list more than once (the source of several
  // shapes); it is deleted the first time only.
  if (!owned.erase(object)) return;
  // Every list that holds it forgets it: the teleport search reads the
  // script manager's list long after the scene is loaded.
  unmap(object);
  if (currentobject == object) currentobject = nullptr;
  std::vector<TGameObj*>& spots = CScriptManager::getinstance().teleports;
  spots.erase(std::remove(spots.begin(), spots.end(), object), spots.end());
  delete object;
}

void CSceneManager::adoptcontrollable(ControllableObject* object) { controllables.push_back(object); }

void CSceneManager::clear() {
  // The render items point at the objects deleted below.
  renderlist.clear();
  lastmesh = nullptr;
  // The controllable copies first: each shares its body and mesh record with
  // its source object, and the last of the two frees them.
  for (ControllableObject* object : controllables) delete object;
  controllables.clear();
  for (TGameObj* object : owned) delete object;
  owned.clear();
  objects.clear();
  for (auto& entry : terrain) delete entry.second;
  terrain.clear();
  for (auto& entry : navigation) delete entry.second;
  navigation.clear();
  for (TLogicObj* object : replacedlogic) delete object;
  replacedlogic.clear();
  droplist.clear();
  deletelist.clear();
  // The bodies that used them are gone.
  for (btCollisionShape* shape : shapes) delete shape;
  shapes.clear();
  for (btStridingMeshInterface* array : trianglearrays) delete array;
  trianglearrays.clear();
  CMeshManager::getinstance().releaseall();
  CLogicMeshManager::getinstance().releaseall();
  currentobject = nullptr;
  // The next scene builds its grids over its own bounds, also when it has no
  // "scene" element to give them.
  scenecenter = D3DXVECTOR3(0, 0, 0);
  scenelength = scenewidth = 0;
}
