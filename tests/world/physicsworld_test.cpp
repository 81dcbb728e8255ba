// The level's bodies in the physics world: their groups and masks, and the
// fixed step the frame advances the physics by.
#include <btBulletDynamicsCommon.h>

#include "characters/aic_minion.h"
#include "characters/minion.h"
#include "scripting/scriptmanager.h"
#include "tests/support/worldtest.h"
#include "world/controllableobject.h"
#include "world/scenemanager.h"

namespace {

class PhysicsStep : public WorldTest {
 protected:
  // A level object with a static box body, in the scene's map and kept by the test.
  TGameObj* sceneobject(const std::string& name) {
    auto* object = keep(new TGameObj());
    object->name = name;
    btTransform pose;
    pose.setIdentity();
    object->setbody(world.createrigidbody(0, pose, &box));
    CSceneManager::getinstance().objects[name] = object;
    return object;
  }
  btBroadphaseProxy* proxy(btCollisionObject* body) { return body->getBroadphaseHandle(); }

  btBoxShape box{btVector3(1, 1, 1)};
  btSphereShape ball{0.5f};
};

}  // namespace

TEST_F(PhysicsStep, LevelBodiesJoinWithTheirGroupsAndMasks) {
  load(1);
  // The level's load joined its own bodies: out again, so that the call below
  // adds each body once (a second add would leave the first proxy behind).
  auto takeout = [&](btCollisionObject* body) {
    if (body && body->getBroadphaseHandle()) world.dynamicsworld->removeCollisionObject(body);
  };
  for (TGameObj* object : world.staticobjects) takeout(object->getbody());
  for (Minion* minion : world.minions) takeout(minion->body);
  for (ControllableObject* object : world.controllables) takeout(object->getbody());
  TGameObj* wall = sceneobject("wall");
  world.staticobjects.push_back(wall);
  TGameObj* source = sceneobject("lift");
  auto* lift = keep(new ControllableObject(*source));
  CSceneManager::getinstance().objects.erase("lift");
  CScriptManager::getinstance().controllables["lift"] = lift;
  world.controllables.push_back(lift);
  world.addlevelbodies();

  struct Case {
    btCollisionObject* body;
    int group, mask;
  };
  const Case cases[] = {{wall->getbody(), 2, 32}, {lift->getbody(), 6, 32}};
  for (const Case& c : cases) {
    ASSERT_NE(proxy(c.body), nullptr);
    EXPECT_EQ(proxy(c.body)->m_collisionFilterGroup, c.group);
    EXPECT_EQ(proxy(c.body)->m_collisionFilterMask, c.mask);
  }
  EXPECT_EQ(lift->getbody()->getUserPointer(), lift);

  world.unloadlevel();
  EXPECT_TRUE(CSceneManager::getinstance().objects.empty());
  EXPECT_TRUE(CScriptManager::getinstance().controllables.empty());
}

TEST_F(PhysicsStep, FramesStepAtASixtiethWithAtMostSevenSteps) {
  load(1);
  btTransform pose;
  pose.setIdentity();
  pose.setOrigin(btVector3(0, 100, 0));
  btRigidBody* falling = world.createrigidbody(1, pose, &ball);
  world.dynamicsworld->addRigidBody(falling);
  struct Case {
    float dt;
    int steps;  // steps taken by the frames so far
  };
  // Half a step waits for the next half; a whole second takes only seven.
  const Case cases[] = {{1 / 60.f, 1}, {0.5f / 60, 1}, {0.5f / 60, 2}, {1.0f, 9}};
  for (const Case& c : cases) {
    world.update(c.dt);
    EXPECT_NEAR(falling->getLinearVelocity().y(), -9.8f * c.steps / 60, 1e-4) << c.dt;
  }
  EXPECT_FLOAT_EQ(world.levelclock, 1 / 60.f + 1 / 60.f + 1.0f);
  world.dynamicsworld->removeRigidBody(falling);
  delete falling;
}

TEST_F(PhysicsStep, AMinionBodyJoinsAsACharacter) {
  loadbare();
  const int levelbodies = world.dynamicsworld->getNumCollisionObjects();
  auto* minion = new Minion(0);
  minion->setaicontroller(new aic_minion());
  minion->init();
  world.minions.push_back(minion);
  world.addminionbody(0);
  world.addminionbody(5);  // no such minion: nothing
  ASSERT_NE(proxy(minion->body), nullptr);
  EXPECT_EQ(proxy(minion->body)->m_collisionFilterGroup, 32);
  EXPECT_EQ(proxy(minion->body)->m_collisionFilterMask, 32);
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), levelbodies + 1);
}

// Bullet takes a body twice without a word and its broadphase is corrupt from
// then on: every add checks that the body is out of the world first, and every
// remove that it is in, so one remove takes it out.
TEST_F(PhysicsStep, ABodyJoinsTheWorldOnceHoweverOftenItIsAdded) {
  loadbare();
  auto* minion = new Minion(0);
  minion->setaicontroller(new aic_minion());
  minion->init();
  world.minions.push_back(minion);
  sceneobject("crate");
  world.staticobjects.push_back(CSceneManager::getinstance().objects["crate"]);
  const int levelbodies = world.dynamicsworld->getNumCollisionObjects();
  world.addminionbody(0);
  world.addminionbody(0);
  world.addlevelbodies();
  world.addlevelbodies();
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), levelbodies + 2);
  world.deletequeuedminions();  // nothing queued: nothing leaves
  world.removeminion(minion, false);
  world.deletequeuedminions();
  EXPECT_EQ(world.dynamicsworld->getNumCollisionObjects(), levelbodies + 1);
}
