// Copies made after the level's load change the world's lists: the object
// they replace leaves the static or controllable lists and its draw bucket,
// the copy joins the controllable ones, and the render list is built again.
#include "mechanisms/controllablecopy.h"

#include <algorithm>
#include <vector>

#include "scripting/scriptmanager.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"
#include "world/scenemanager.h"

namespace {

template <class List, class Object>
bool takeout(List& list, Object* object) {
  auto it = std::find(list.begin(), list.end(), object);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

ControllableObject* makecontrollablecopy(TGameObj& source) {
  CGameWorld& world = CGameWorld::getinstance();
  CScriptManager& scripts = CScriptManager::getinstance();
  auto* copy = new ControllableObject(source);
  CSceneManager::getinstance().adoptcontrollable(copy);
  ControllableObject* previous = scripts.getcontroller(source.name);
  scripts.addcontrollable(source.name, copy);

  bool listed = takeout(world.staticobjects, &source);
  if (listed) {
    takeout(world.staticglow, &source);
    takeout(world.staticplain, &source);
    takeout(world.alphatest, &source);
  }
  if (previous && takeout(world.controllables, previous)) {
    listed = true;
    takeout(world.controllableglow, previous);
    takeout(world.controllableplain, previous);
    takeout(world.alphatest, static_cast<TGameObj*>(previous));
  }
  if (!listed) return copy;
  world.controllables.push_back(copy);
  if (copy->glowy)
    world.controllableglow.push_back(copy);
  else if (copy->alphatest)
    world.alphatest.push_back(copy);
  else
    world.controllableplain.push_back(copy);
  world.buildrenderlist();
  return copy;
}
