// The lists that the frame and the renderer walk, filled once the scene and
// the controllers exist, and the bodies' entry into the physics world.
#include <btBulletDynamicsCommon.h>

#include "characters/minion.h"
#include "characters/player.h"
#include "scripting/scriptmanager.h"
#include "world/collisiongroups.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"
#include "world/scenemanager.h"

namespace {

// The bucket an object is drawn and animated from: glowing, alpha-tested
// (shared by static and controllable objects) or plain.
template <class Object>
void addtobucket(Object* object, std::vector<Object*>& glow, std::vector<TGameObj*>& alphatest,
                 std::vector<Object*>& plain) {
  if (object->glowy)
    glow.push_back(object);
  else if (object->alphatest)
    alphatest.push_back(object);
  else
    plain.push_back(object);
}

}  // namespace

void CGameWorld::buildlevellists() {
  kills = 0;
  spawnminions();
  for (auto& [name, object] : scene->objects) {
    staticobjects.push_back(object);
    addtobucket(object, staticglow, alphatest, staticplain);
  }
  for (auto& [name, object] : scripts->controllables) {
    controllables.push_back(object);
    addtobucket(object, controllableglow, alphatest, controllableplain);
  }
  for (auto& [name, box] : scripts->triggers) triggers.push_back(box);
  for (auto& [name, object] : scene->terrain) terrainobjects.push_back(object);
  for (auto& [name, object] : scene->navigation) navigationobjects.push_back(object);
  buildrenderlist();
  // Every level starts from the origin, whatever the scene's player spawns say.
  savegame.save(D3DXVECTOR3(0, 0, 0), 1.5707964f, heroine->getmaxlife(), heroine->getmaxspecial(), 0);
}

void CGameWorld::addlevelbodies() {
  for (TGameObj* object : staticobjects) addtophysics(object->getbody(), GROUP_STATIC, STATIC_MASK);
  for (size_t i = 0; i < minions.size(); ++i) addminionbody(static_cast<int>(i));
  for (ControllableObject* object : controllables)
    addtophysics(object->getbody(), GROUP_CONTROLLABLE, CONTROLLABLE_MASK);
}

void CGameWorld::addminionbody(int index) {
  if (index < 0 || index >= static_cast<int>(minions.size())) return;
  addtophysics(minions[index]->body, GROUP_CHARACTER, MINION_MASK);
}
