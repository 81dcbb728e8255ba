// The contact rules on real bodies: a level object touching the heroine in a
// Bullet world, with each object of the pair first in turn.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "characters/player.h"
#include "render/particlesystem.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"
#include "world/scenemanager.h"

namespace {

// A pick-up's controller: active until touched.
class PickupController : public aicontroller {
 public:
  void init() override {
    aicontroller::init();
    registerstate("active", &PickupController::idle);
    registerstate("inactive", &PickupController::idle);
    changestate("active");
  }
  void idle() {}
};

// Which object the library handed over first, for every contact it reported.
std::vector<bool> heroinefirst;
ContactAddedCallback worldrule = nullptr;

bool recordorder(btManifoldPoint& point, const btCollisionObjectWrapper* a, int pa, int ia,
                 const btCollisionObjectWrapper* b, int pb, int ib) {
  heroinefirst.push_back(a->getCollisionObject() == CGameWorld::getinstance().heroine->body);
  return worldrule(point, a, pa, ia, b, pb, ib);
}

class ContactRule : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    load(1);
    heroine = world.heroine;
    heroinefirst.clear();
    worldrule = gContactAddedCallback;
    gContactAddedCallback = recordorder;
    // Her last damage is far enough back for hazards to hurt.
    advance(2000);
  }

  // An object at the heroine's feet that reports contacts, with the response's
  // sensor flag.
  TGameObj* touchable(int response) {
    auto* object = new TGameObj();
    object->name = "hazard" + std::to_string(count++);
    object->response = response;
    btTransform pose;
    pose.setIdentity();
    btRigidBody* body = world.createrigidbody(0, pose, &box);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->setbody(body);
    return object;
  }
  // The same as a level object of the scene's map.
  TGameObj* hazard(int response) {
    TGameObj* object = keep(touchable(response));
    CSceneManager::getinstance().objects[object->name] = object;
    return object;
  }
  // The same as a controllable pick-up with its controller.
  ControllableObject* pickup(int response) {
    std::unique_ptr<TGameObj> source(touchable(response));
    auto* object = keep(new ControllableObject(*source));
    source.reset();
    object->setcontroller(new PickupController());
    object->initcontroller();
    CScriptManager::getinstance().controllables[object->name] = object;
    return object;
  }
  // Puts the object in the physics world so that the library hands the pair
  // over with the heroine first or second: the pair's first object is the one
  // with the lower broadphase id, and ids are reused, so re-add until it is so.
  void touch(TGameObj* object, bool heroinefirstinpair) {
    btRigidBody* body = object->getrigidbody();
    world.dynamicsworld->addRigidBody(body, 2, 32);
    for (int attempt = 0; attempt < 8 && isheroinefirst(body) != heroinefirstinpair; ++attempt) {
      world.dynamicsworld->removeCollisionObject(heroine->body);
      world.dynamicsworld->removeRigidBody(body);
      if (attempt % 2) {
        world.dynamicsworld->addCollisionObject(heroine->body, 32, 39);
        world.dynamicsworld->addRigidBody(body, 2, 32);
      } else {
        world.dynamicsworld->addRigidBody(body, 2, 32);
        world.dynamicsworld->addCollisionObject(heroine->body, 32, 39);
      }
    }
    ASSERT_EQ(isheroinefirst(body), heroinefirstinpair);
    world.dynamicsworld->stepSimulation(1 / 60.f, 7, 1 / 60.f);
    ASSERT_FALSE(heroinefirst.empty()) << "no contact reported";
    for (bool first : heroinefirst) EXPECT_EQ(first, heroinefirstinpair);
    world.dynamicsworld->removeRigidBody(body);
    heroinefirst.clear();
  }

  bool isheroinefirst(btCollisionObject* body) {
    return heroine->body->getBroadphaseHandle()->m_uniqueId < body->getBroadphaseHandle()->m_uniqueId;
  }

  Player* heroine = nullptr;
  btBoxShape box{btVector3(1, 1, 1)};
  int count = 0;
};

}  // namespace

TEST_F(ContactRule, HazardsHurtTheHeroine) {
  struct Case {
    int response;
    float life;
  };
  const Case cases[] = {{RESPONSE_DEATH, 0},
                        {RESPONSE_BLADE, 85},
                        {RESPONSE_VAPOUR, 70},
                        {RESPONSE_DEATH | RESPONSE_BLADE, 0},  // the first bit set wins
                        {RESPONSE_BLADE | RESPONSE_VAPOUR, 85},
                        {RESPONSE_TELEPORT, 100},
                        {0x1, 100}};
  for (bool order : {true, false}) {
    for (const Case& c : cases) {
      heroine->life = 100;
      advance(2000);
      touch(hazard(c.response), order);
      EXPECT_FLOAT_EQ(heroine->life, c.life) << "response " << c.response << " heroine first " << order;
    }
  }
}

TEST_F(ContactRule, APowerUpIsTakenOnceOnFoot) {
  for (bool order : {true, false}) {
    heroine->deactivatepowerup();
    ControllableObject* first = pickup(RESPONSE_POWERUP);
    touch(first, order);
    EXPECT_TRUE(heroine->powerupactive);
    EXPECT_FLOAT_EQ(heroine->buriedspeedfactor, 1.5f);
    EXPECT_EQ(first->getstate(), "inactive");
    // Touched again while active: nothing happens to the next pick-up.
    ControllableObject* second = pickup(RESPONSE_POWERUP);
    touch(second, order);
    EXPECT_EQ(second->getstate(), "active");
    // A pick-up that is a plain level object has no controller to switch.
    heroine->deactivatepowerup();
    touch(hazard(RESPONSE_POWERUP), order);
    EXPECT_TRUE(heroine->powerupactive);
  }
}

TEST_F(ContactRule, BuriedPowerUpAndPowerDownSetTheGauges) {
  heroine->walking = false;
  aic_player& controller = *heroine->getplayercontroller();
  for (bool order : {true, false}) {
    heroine->activatepowerup();
    controller.powerupbonus = controller.powerdownpenalty = 0;
    TParticleSystem* vapour = heroine->effect(EFFECT_POWERDOWN);
    vapour->emitting = false;
    vapour->activitytime = 5;

    ControllableObject* flower = pickup(RESPONSE_POWERUP);
    touch(flower, order);
    EXPECT_FLOAT_EQ(controller.powerupbonus, 7.0f);
    EXPECT_FALSE(heroine->powerupused);  // given again at the next touch
    EXPECT_EQ(flower->getstate(), "inactive");

    touch(hazard(RESPONSE_POWERDOWN), order);
    EXPECT_FLOAT_EQ(controller.powerupbonus, 0);
    EXPECT_FLOAT_EQ(controller.powerdownpenalty, 0.875f);
    EXPECT_FALSE(heroine->powerdownused);
    // Restarted.
    EXPECT_FLOAT_EQ(vapour->activitytime, 0);
    EXPECT_TRUE(vapour->emitting);
  }
}

TEST_F(ContactRule, APowerDownOnFootDoesNothing) {
  for (bool order : {true, false}) {
    heroine->activatepowerup();
    aic_player& controller = *heroine->getplayercontroller();
    controller.powerupbonus = 3;
    heroine->effect(EFFECT_POWERDOWN)->activitytime = 5;
    touch(hazard(RESPONSE_POWERDOWN), order);
    EXPECT_FLOAT_EQ(controller.powerupbonus, 3);
    EXPECT_FLOAT_EQ(controller.powerdownpenalty, 0);
    EXPECT_FLOAT_EQ(heroine->effect(EFFECT_POWERDOWN)->activitytime, 5);
    EXPECT_FALSE(heroine->effect(EFFECT_POWERDOWN)->emitting);
  }
}

TEST_F(ContactRule, AMinionWithTheCharacterFlagIsLeftAlone) {
  // The heroine is far away; a minion stands in the hazard instead.
  btTransform away;
  away.setIdentity();
  away.setOrigin(btVector3(50, 0, 0));
  heroine->body->setWorldTransform(away);
  auto* minion = new Minion(0);
  minion->setaicontroller(new aic_minion());
  minion->init();
  world.minions.push_back(minion);
  // Minions meet no level geometry with their own mask; this one is given the
  // heroine's so that the rule itself is what leaves it alone.
  world.dynamicsworld->addRigidBody(btRigidBody::upcast(minion->body), 32, 39);
  // A minion's body sleeps; awake, its pair with the hazard is tested.
  minion->body->setActivationState(ACTIVE_TAG);
  ASSERT_TRUE(minion->body->getCollisionFlags() & btCollisionObject::CF_CHARACTER_OBJECT);
  gContactAddedCallback = [](btManifoldPoint& p, const btCollisionObjectWrapper* a, int pa, int ia,
                             const btCollisionObjectWrapper* b, int pb, int ib) {
    heroinefirst.push_back(false);
    return worldrule(p, a, pa, ia, b, pb, ib);
  };
  TGameObj* death = hazard(RESPONSE_DEATH);
  world.dynamicsworld->addRigidBody(death->getrigidbody(), 2, 32);
  world.dynamicsworld->stepSimulation(1 / 60.f, 7, 1 / 60.f);
  EXPECT_FALSE(heroinefirst.empty()) << "no contact reported";
  EXPECT_FLOAT_EQ(minion->life, 100);
  EXPECT_FLOAT_EQ(heroine->life, 100);
  world.dynamicsworld->removeRigidBody(death->getrigidbody());
}
