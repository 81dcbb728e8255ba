// The scene's other elements: logic and navigation geometry, controllers,
// trigger boxes, tracker paths and camera lines, particle systems, spawn
// points, the room centre and lights.
#include <algorithm>

#include "mechanisms/controllerfactory.h"
#include "render/lightmanager.h"
#include "render/logicmeshmanager.h"
#include "render/meshmanager.h"
#include "render/particlemanager.h"
#include "render/texturemanager.h"
#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/gameobj.h"
#include "world/gameworld.h"
#include "world/logicbox.h"
#include "world/logicobj.h"
#include "world/scenemanager.h"
#include "world/spawnpoint.h"
#include "world/tracker.h"

namespace {

// Puts a logic object under its name; an earlier one of that name moves to
// the replaced list and lives until the scene's clear.
template <class Map, class Value>
void putowned(Map& map, const std::string& name, Value* value, std::vector<TLogicObj*>& replaced) {
  auto& slot = map[name];
  if (slot && slot != value) replaced.push_back(slot);
  slot = value;
}

}  // namespace

void CSceneManager::onlogicobject(const CXMLAttributes& a) {
  auto* object = new TerrainObj;
  object->name = a.getstring("name", "<unnamed>");
  object->mesh = CLogicMeshManager::getinstance().getlogicmesh(object->name);
  object->setfrommatrix(a.getmatrix("world"));
  object->buildterraintriangles();
  if (a.getbool("inactive", false)) object->deactivate();
  putowned(terrain, object->name, object, replacedlogic);
}

void CSceneManager::onnavobject(const CXMLAttributes& a) {
  auto* object = new TLogicObj;
  object->name = a.getstring("name", "<unnamed>");
  object->mesh = CLogicMeshManager::getinstance().getlogicmesh(object->name);
  object->setfrommatrix(a.getmatrix("world"));
  object->buildnavigationtriangles();
  object->level = a.getint("level", 0);
  putowned(navigation, object->name, object, replacedlogic);
}

namespace {

// Which of a controller element's particle systems and light each controller
// type takes: a string of the attribute numbers 1 to 4 and 'l' for the light.
// A vapour takes its first system even when the attribute is "unnamed".
struct THandOver {
  const char* type;
  const char* takes;
};
const THandOver handovers[] = {
    {"vapor", "123"},   {"platformA", "123l"}, {"platformC", "123l"}, {"stairs", "1234"},
    {"door1", "123"},   {"door2", "123"},      {"doorbig", "123"},    {"dispenser", "123"},
    {"altar1", "12"},   {"elevator", "1234"},  {"rotflower", "1"},    {"puzzleflower", "1"},
};

TControllerResources gatherresources(const std::string& type, const std::string names[5]) {
  TControllerResources given;
  for (const THandOver& h : handovers) {
    if (type != h.type) continue;
    for (const char* t = h.takes; *t; ++t) {
      if (*t == 'l') {
        if (names[4] != "unnamed") given.light = TLightManager::getinstance().findlight(names[4]);
        continue;
      }
      int i = *t - '1';
      if (names[i] == "unnamed" && !(type == "vapor" && i == 0)) continue;
      given.systems[i] = TParticleManager::getinstance().createsystem(names[i], "undefined", D3DXVECTOR3(0, 0, 0),
                                                                       D3DXVECTOR3(0, 0, 0), false, "common");
    }
  }
  return given;
}

}  // namespace

void CSceneManager::oncontroller(const CXMLAttributes& a) {
  if (!currentobject) {
    report("'controller' with no current object is ignored");
    return;
  }
  const std::string type = a.getstring("type", "<unnamed>");
  const std::string name = currentobject->name;
  setcontroller(name, type, a.getfloat("mov_speed", 0), a.getfloat("rot_speed", 0), a.getstring("tracker", "none"));

  CScriptManager& scripts = CScriptManager::getinstance();
  ControllableObject* controllable = scripts.getcontroller(name);
  if (controllable && controllable->getcontroller()) {
    const std::string names[5] = {a.getstring("particle_system", "unnamed"), a.getstring("particle_system2", "unnamed"),
                                  a.getstring("particle_system3", "unnamed"), a.getstring("particle_system4", "unnamed"),
                                  a.getstring("light", "unnamed")};
    givecontrollerresources(controllable, type, gatherresources(type, names));
  }
  // A teleport spot is reached through its controllable copy from now on.
  if ((currentobject->response & RESPONSE_TELEPORT) && controllable) {
    std::vector<TGameObj*>& spots = scripts.teleports;
    spots.erase(std::remove(spots.begin(), spots.end(), currentobject), spots.end());
    scripts.teleports.push_back(controllable);
  }
  droplist.push_back(currentobject);
}

void CSceneManager::ontriggerbox(const CXMLAttributes& a) {
  auto* box = new LogicBox;
  box->mines = a.getvector3("mines");
  box->maxes = a.getvector3("maxes");
  box->name = a.getstring("name", "null");
  box->id = a.getint("id", -1);
  box->action = a.getstring("action", "null");
  box->center = a.getvector3("center");
  box->level = a.getint("level", 0);
  CScriptManager::getinstance().addtrigger(box);
}

void CSceneManager::ontracker(const CXMLAttributes& a) {
  const std::string name = a.getstring("name", "null");
  // The plain constructor: the scene's paths run at its default speed until
  // a knot gives one.
  auto* path = new TTracker();
  path->setname(name);
  path->setpasses(1);
  CScriptManager::getinstance().addtracker(path);
  currenttracker = name;
  currentparentkind = "object";
}

void CSceneManager::onknot(const CXMLAttributes& a) {
  if (currentparentkind != "object") return;
  auto& trackers = CScriptManager::getinstance().trackers;
  auto path = trackers.find(currenttracker);
  if (path == trackers.end() || !path->second) return;
  path->second->addknot(D3DXVECTOR3(a.getfloat("x", 0), a.getfloat("y", 0), a.getfloat("z", 0)));
}

void CSceneManager::oncamline(const CXMLAttributes& a) {
  currentparentkind = "camera-" + a.getstring("type", "null");
  currentcamline = a.getint("camline_id", -1);
}

void CSceneManager::onparticlesystem(const CXMLAttributes& a) {
  const std::string behaviour = a.getstring("behaviour", "common");
  // "visible" is read and has no effect: every new system is visible.
  TParticleSystem* system = TParticleManager::getinstance().createsystem(
      a.getstring("name", "not_defined_in_MAX"), a.getstring("type", "not_defined_in_MAX"),
      a.getvector3("start_point"), a.getvector3("direction"), a.getbool("active", true), behaviour);
  if (!system || !system->model) return;
  system->model->texturename = a.getstring("texture", "no_part");
  system->model->texture = CTextureManager::getinstance().gettexture("particles2d\\" + system->model->texturename);
  // A plain common system starts the level in its steady state: stepped by
  // 0.16 s while the float sum stays below 20 s, which takes 126 steps.
  if (!system->model->timed && !system->model->limited && behaviour == "common")
    for (float run = 0; run < 20.0f; run += 0.16f) system->step(0.16f);
}

void CSceneManager::onspawn(const CXMLAttributes& a) {
  auto* spawn = new TSpawnPoint;
  spawn->name = a.getstring("name", "<unnamed>");
  spawn->position = a.getvector3("pos");
  spawn->yaw = a.getfloat("yaw", 0) * 0.017453292f;
  spawn->tracker = a.getstring("tracker", "no");
  spawn->canfall = a.getbool("can_fall", false);
  spawn->dispen = a.getbool("dispen", false);
  spawn->noinit = a.getbool("noinit", false);
  spawn->boss = a.getbool("boss", false);
  CGameWorld::getinstance().spawnpoints.push_back(spawn);
}

void CSceneManager::onplayerspawn(const CXMLAttributes& a) {
  CGameWorld::getinstance().playerspawns.push_back(a.getvector3("pos"));
}

void CSceneManager::onroomcenter(const CXMLAttributes& a) { CGameWorld::getinstance().roomcenter = a.getvector3("position"); }

void CSceneManager::onlight(const CXMLAttributes& a) {
  TLight light;
  light.name = a.getstring("name", "<unnamed>");
  light.position = light.baseposition = a.getvector3("center");
  light.volumemesh = CMeshManager::getinstance().getlevelmesh(light.name, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
  TLightManager::getinstance().addSceneLight(light);
}
