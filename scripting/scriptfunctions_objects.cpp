// The script functions of objects, controllers, trackers and triggers: the
// lookups in the world, the scene and the script manager, the lever count, the
// three kinds of settracker and the tuning of a path's knots, each with its
// report line.
#include "scripting/scriptfunctions_objects.h"

#include <btBulletDynamicsCommon.h>

#include "characters/minion.h"
#include "characters/player.h"
#include "core/numbertext.h"
#include "mechanisms/aic_lever.h"
#include "mechanisms/aic_tracker.h"
#include "mechanisms/controllablecopy.h"
#include "scripting/reportlines.h"
#include "scripting/scriptmanager.h"
#include "world/collisiongroups.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"
#include "world/logicbox.h"
#include "world/logicobj.h"
#include "world/scenemanager.h"
#include "world/tracker.h"

namespace scriptfunctions {

namespace {

// Bullet's kinematic-object flag.
constexpr int KINEMATIC_FLAG = btCollisionObject::CF_KINEMATIC_OBJECT;

// Searches with find, so asking for an unknown name adds no entry. The settracker functions look
// here alone, so a name held just by the controllable objects fails there.
TGameObj* sceneobject(const std::string& name) {
  auto& objects = CSceneManager::getinstance().objects;
  auto it = objects.find(name);
  return it == objects.end() ? nullptr : it->second;
}

// A replaced path is no longer found here, but the script manager keeps it alive until clear, so a
// controller built on the pointer does not lose its path.
TTracker* trackerpath(const std::string& name) {
  auto& trackers = CScriptManager::getinstance().trackers;
  auto it = trackers.find(name);
  return it == trackers.end() ? nullptr : it->second;
}

// The copy with its tracker controller attached and initialised; the body's
// flags become exactly kinematic (point) or gain the kinematic flag.
ControllableObject* attachtracker(TGameObj& source, aic_tracker* controller, bool onlykinematic) {
  ControllableObject* copy = makecontrollablecopy(source);
  copy->setcontroller(controller);
  // A copy may have no body, and then just the flags are skipped. With Bullet's values, static 1
  // and kinematic 2, a static body ends with 2 when onlykinematic is true and with 3 otherwise.
  if (btCollisionObject* body = copy->getbody())
    body->setCollisionFlags(onlykinematic ? KINEMATIC_FLAG : body->getCollisionFlags() | KINEMATIC_FLAG);
  copy->initcontroller();
  return copy;
}

// The knot of waypoint w, checked in order: the path, the index, the value.
TTracker* tunedpath(const std::string& tracker, int w, bool valueok, const char* valuefault, int32_t* k) {
  TTracker* path = trackerpath(tracker);
  if (!path) {
    reportfailed("Cannot find the specified tracker");
    return nullptr;
  }
  *k = w + 1;
  // With four knots, w from -1 to 2 gives k from 0 to 3 and passes; w = 3 gives 4 and fails. The
  // caller must go by the null result, since k is already written when this check fails.
  if (*k < 0 || *k >= path->getknotcount()) {
    reportfailed("Bad waypoint index number");
    return nullptr;
  }
  // The caller worked this out before the lookups, but it is reported last: a bad speed on an
  // unknown tracker reports the tracker.
  if (!valueok) {
    reportfailed(valuefault);
    return nullptr;
  }
  return path;
}

// Out of the controllable objects, still alive: its controller no longer runs
// and what it last moved carries the heroine no further.
bool forgetcontrollable(const std::string& name) {
  auto& controllables = CScriptManager::getinstance().controllables;
  auto it = controllables.find(name);
  if (it == controllables.end()) return false;
  // An entry may hold null; it is still erased and counts as found.
  if (ControllableObject* object = it->second) {
    object->lastdisplacement = D3DXVECTOR3(0, 0, 0);
    object->lastyawchange = 0;
  }
  // The script manager's walk finds its next entry by key after each visit, so a script run from a
  // controller's update may erase even the entry being visited. The object is not deleted, as the
  // map does not own it.
  controllables.erase(it);
  return true;
}

}  // namespace

Player* getplayer() {
  Player* heroine = CGameWorld::getinstance().heroine;
  if (heroine)
    reportok("Player retrieved");
  else
    reportfailed("Player not found");
  return heroine;
}

Minion* getminion(int id) {
  for (Minion* minion : CGameWorld::getinstance().minions)
    if (minion && minion->getid() == id) {
      reportok("Minion " + itos(id) + " retrieved");
      return minion;
    }
  reportfailed("Minion " + itos(id) + " not found");
  return nullptr;
}

TGameObj* getgeom(const std::string& name) {
  // When both maps hold the name the scene's object wins, so a controllable object hidden that way
  // is reached through getcontroller instead.
  TGameObj* found = sceneobject(name);
  if (!found) found = CScriptManager::getinstance().getcontroller(name);
  if (found)
    reportok("Object '" + name + "' retrieved");
  else
    reportfailed("Object '" + name + "' not found");
  return found;
}

ControllableObject* getcontroller(const std::string& name) {
  ControllableObject* found = CScriptManager::getinstance().getcontroller(name);
  if (found)
    reportok("Controllable object '" + name + "' retrieved");
  else
    reportfailed("Controllable object '" + name + "' not found");
  return found;
}

TerrainObj* getterrain(const std::string& name) {
  for (TerrainObj* object : CGameWorld::getinstance().terrainobjects)
    if (object && object->name == name) {
      reportok("Terrain object '" + name + "' retrieved");
      return object;
    }
  reportfailed("Terrain object '" + name + "' not found");
  return nullptr;
}

LogicBox* gettrigger(const std::string& name) {
  LogicBox* found = CScriptManager::getinstance().gettrigger(name);
  if (found)
    reportok("Trigger box '" + name + "' retrieved");
  else
    reportfailed("Trigger box '" + name + "' not found");
  return found;
}

void erasecontroller(const std::string& name) {
  if (forgetcontrollable(name))
    reportok("Controllable object '" + name + "' has been deleted");
  else
    reportfailed("Controllable object '" + name + "' not found");
}

int levertimespressed(const std::string& lever) {
  ControllableObject* object = CScriptManager::getinstance().getcontroller(lever);
  // A lever by its class: the lever's id is shared with the gears.
  auto* controller = object ? dynamic_cast<aic_lever*>(object->getcontroller()) : nullptr;
  // One test covers three cases: no such object, an object without a controller, and a controller
  // of another class, because dynamic_cast passes null through.
  if (!controller) {
    reportfailed("The lever '" + lever + "' does not exist");
    return -1;
  }
  const int n = controller->gettimespressed();
  reportok("The lever '" + lever + "' has been pressed " + itos(n) + " times");
  return n;
}

void settrackerpoint(const std::string& object, const D3DXVECTOR3& point, int value, bool turn) {
  TGameObj* source = sceneobject(object);
  if (!source) {
    reportfailed("Object '" + object + "' not found");
    return;
  }
  // The controller is allocated after the lookup has succeeded, so the early return has nothing to
  // free. True drops the body's other flags.
  attachtracker(*source, new aic_tracker(point, value, turn), true);
  reportok("Object '" + object + "' is now moving to point (" + ftos(point.x) + ", " + ftos(point.y) + ", " +
           ftos(point.z) + ")");
}

void settrackerobject(const std::string& object, const std::string& destination, bool turn) {
  TGameObj* source = sceneobject(object);
  if (!source) {
    reportfailed("Source object '" + object + "' not found");
    return;
  }
  // Both names are resolved before anything is made, so a wrong destination leaves the source
  // without a copy or a controller.
  TGameObj* followed = sceneobject(destination);
  if (!followed) {
    reportfailed("Destiny object '" + destination + "' not found");
    return;
  }
  attachtracker(*source, new aic_tracker(followed, turn), false);
  reportok("Object '" + object + "' is now following object '" + destination + "'");
}

void settrackerpath(const std::string& object, const std::string& tracker, int passes, bool turn) {
  TGameObj* source = sceneobject(object);
  if (!source) {
    reportfailed("Object '" + object + "' not found");
    return;
  }
  TTracker* path = trackerpath(tracker);
  if (!path) {
    reportfailed("Tracker '" + tracker + "' not found");
    return;
  }
  ControllableObject* copy = attachtracker(*source, new aic_tracker(path, passes, turn), false);
  // Bullet fixes a body's collision group and mask when it enters the world, so changing them
  // takes a removal and a new add. Coming after attachtracker, this puts the body back with its
  // kinematic flag already set.
  if (btCollisionObject* body = copy->getbody()) {
    CGameWorld& world = CGameWorld::getinstance();
    world.removefromphysics(body);
    world.addtophysics(body, GROUP_CONTROLLABLE, CONTROLLABLE_MASK);
  }
  reportok("Object '" + object + "' is now following tracker '" + tracker + "'");
}

void erasetracker(const std::string& object) {
  // Works as erasecontroller does with other report texts, so it removes the entry whatever kind
  // of controller the object has, a lever's included.
  if (forgetcontrollable(object))
    reportok("Object '" + object + "' has no geom controllers now");
  else
    reportfailed("Object '" + object + "' does not have a geom controller");
}

void changewptspeed(const std::string& tracker, int w, float speed) {
  int32_t k = 0;
  // Zero is refused along with negatives. The report names the knot, not the argument: w = 0 tunes
  // and reports number 1.
  TTracker* path = tunedpath(tracker, w, speed > 0, "Waypoint's speed must be positive and greater than zero", &k);
  if (!path) return;
  path->setknotspeed(k, speed);
  reportok("Speed of waypoint number " + itos(k) + " in tracker '" + tracker + "' changed to " + ftos(speed) + " m/s");
}

void changewptrotspeed(const std::string& tracker, int w, float speed) {
  int32_t k = 0;
  // Passing true turns the value check off, so zero and negative speeds are set as given and the
  // fault text is never reported.
  TTracker* path = tunedpath(tracker, w, true, "", &k);
  if (!path) return;
  path->setknotrotspeed(k, speed);
  reportok("Speed of waypoint number " + itos(k) + " in tracker '" + tracker + "' changed to " + ftos(speed) + " m/s");
}

void changewptwait(const std::string& tracker, int w, float duration) {
  int32_t k = 0;
  // Unlike a speed, a wait of zero is accepted.
  TTracker* path = tunedpath(tracker, w, duration >= 0, "Waypoint's duration must be equal or greate to zero", &k);
  if (!path) return;
  path->setknotwait(k, duration);
  reportok("Duration of waypoint number " + itos(k) + " in tracker '" + tracker + "' changed to " + ftos(duration) +
           " ms");
}

}  // namespace scriptfunctions
