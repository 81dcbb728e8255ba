// What a hazard or pick-up does to the heroine when she touches it. Runs
// inside the physics step: it adds and removes nothing in the physics world.
#include <btBulletDynamicsCommon.h>

#include "characters/player.h"
#include "characters/playereffects.h"
#include "render/particlesystem.h"
#include "world/controllableobject.h"
#include "world/gameworld.h"

namespace {

bool hasflag(const btCollisionObject* object, int flag) { return (object->getCollisionFlags() & flag) != 0; }

void respond(TGameObj& touched, Player& heroine) {
  int response = touched.response;
  if (response & RESPONSE_DEATH) {
    heroine.die();
  } else if (response & RESPONSE_BLADE) {
    heroine.processimpact(15.0f, 4);
  } else if (response & RESPONSE_VAPOUR) {
    heroine.processimpact(30.0f, 1);
  } else if (response & RESPONSE_POWERUP) {
    if (heroine.walking) {
      // An active power-up leaves the pick-up as it is.
      if (heroine.powerupactive) return;
      heroine.activatepowerup();
    } else {
      heroine.startburiedpowerup();
      heroine.powerupused = false;
    }
    auto* pickup = dynamic_cast<ControllableObject*>(&touched);
    if (pickup && pickup->getcontroller()) pickup->getcontroller()->changestate("inactive");
  } else if (response & RESPONSE_POWERDOWN) {
    if (heroine.walking) return;
    heroine.startburiedpowerdown();
    heroine.powerdownused = false;
    if (TParticleSystem* vapour = heroine.effect(EFFECT_POWERDOWN)) vapour->restart();
  }
}

}  // namespace

bool CGameWorld::oncontactadded(btManifoldPoint&, const btCollisionObject* a, int, int,
                                const btCollisionObject* b, int, int) {
  const btCollisionObject* object;
  const btCollisionObject* character;
  if (hasflag(a, btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK)) {
    if (!hasflag(b, btCollisionObject::CF_CHARACTER_OBJECT)) return false;
    object = a;
    character = b;
  } else {
    if (!hasflag(b, btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) ||
        !hasflag(a, btCollisionObject::CF_CHARACTER_OBJECT))
      return false;
    object = b;
    character = a;
  }
  auto* touched = static_cast<TGameObj*>(object->getUserPointer());
  auto* agent = static_cast<GameAgent*>(character->getUserPointer());
  if (!touched || !agent) return false;
  // Minions carry the character flag too; the rules are the heroine's only.
  Player* heroine = getinstance().heroine;
  if (!heroine || agent != static_cast<GameAgent*>(heroine)) return false;
  respond(*touched, *heroine);
  return false;
}
